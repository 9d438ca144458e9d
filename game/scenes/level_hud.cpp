/*
 * Builds the level's HUD on one canvas: clock, catch counter, haul controls, wheel, throttle,
 * radar and the three popups. Labels and panels that the game rewrites later are stored in the
 * dispatcher's InGameUI, while what the scene builder needs next is returned in Hud. Most buttons
 * call the dispatcher's OnClick with their own name; the anchors call methods of their own, and
 * the collect button calls the fishing object. Object names therefore matter, since clicks and
 * some lookups depend on them.
 */
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/boat/steering_wheel.h"
#include "game/boat/throttle_lever.h"
#include "game/level/in_game_ui.h"
#include "game/level/sound_toggle.h"
#include "game/navigation/radar_prefab.h"
#include "game/scenes/ad_triggers.h"
#include "game/scenes/level_parts.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {
namespace {

using kit::Rect;

// The anchor is a fraction of the parent, with {0, 0} at the bottom left, and the position is an
// offset from it: {1, 0.5} with {-660, 80} lies 660 left of the right edge and 80 above the
// middle.
Rect at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return Rect{anchor, position, size};
}

const glm::vec4 kPanel{0.07f, 0.18f, 0.30f, 0.92f};
const glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};
const glm::vec4 kBlue{0.20f, 0.55f, 0.90f, 1.0f};
const glm::vec4 kGreen{0.25f, 0.75f, 0.35f, 1.0f};
const glm::vec4 kRed{0.90f, 0.30f, 0.25f, 1.0f};
const glm::vec4 kOrange{1.0f, 0.62f, 0.22f, 1.0f};

// A button that calls the HUD's dispatcher with its own name.
void dispatch(engine::World& w, engine::SceneObject& dispatcher, engine::SceneObject& parent,
              const char* name, const Rect& r, const std::string& sprite, const std::string& label,
              const glm::vec4& colour) {
  // The name is both the object's name and the argument OnClick receives, so renaming a button
  // here also changes what the dispatcher is told.
  kit::button(w, name, parent, r, sprite, dispatcher, "OnClick", std::string(name), label, colour);
}

// A result row: a caption on the left, the value's label (named as the field) on the right.
engine::Text& row(engine::World& w, engine::SceneObject& panel, const char* field, const std::string& caption,
                  float y) {
  // The suffix keeps the caption's name apart from the value label, which alone carries the bare
  // field name.
  kit::text(w, std::string(field) + "_caption", panel, at({0.5f, 0.5f}, {-170.0f, y}, {360.0f, 70.0f}),
            caption, 44, glm::vec4(0.85f, 0.92f, 1.0f, 1.0f), engine::Text::Alignment::MiddleLeft);
  return kit::text(w, field, panel, at({0.5f, 0.5f}, {170.0f, y}, {360.0f, 70.0f}), "0", 48, kGold,
                   engine::Text::Alignment::MiddleRight);
}

// Returns the inner panel, for callers to fill, but hides the full-screen shade around it. Callers
// keep the panel's parent as the popup, because switching the shade shows or hides everything
// inside it.
engine::SceneObject& popup(engine::World& w, engine::SceneObject& canvas, const char* name,
                           const std::string& title, const glm::vec4& titleColour) {
  engine::Image& shade = kit::image(w, name, canvas, kit::fill(), "", glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
  engine::Image& panel = kit::image(w, std::string(name) + "_panel", shade.object(),
                                    at({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 700.0f}), "card", kPanel);
  kit::text(w, std::string(name) + "_title", panel.object(),
            at({0.5f, 1.0f}, {0.0f, -80.0f}, {800.0f, 110.0f}), title, 80, titleColour);
  shade.object().setActive(false);
  return panel.object();
}

}  // namespace

// The dispatcher must already carry InGameUI, which is used here without a check. The pointers in
// the returned Hud refer to objects that live in the world.
Hud buildHud(engine::World& w, engine::SceneObject& dispatcher, engine::SceneObject& fishing) {
  Hud hud;
  engine::SceneObject& canvas = kit::canvas(w, "HUD", 1);
  hud.canvas = &canvas;
  InGameUI& ui = *dispatcher.getComponent<InGameUI>();

  dispatch(w, dispatcher, canvas, "Pause", at({0.0f, 1.0f}, {90.0f, -90.0f}, {120.0f, 120.0f}),
           "button_pause", "", glm::vec4(1.0f));
  // buildHudTools copies this label's colour as the clock's normal one, which returns whenever the
  // red warning ends.
  ui.Time_text = &kit::text(w, "Time_text", canvas, at({0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 90.0f}),
                            "时间 00:00", 58, glm::vec4(1.0f));
  // The 0/0 is a placeholder: buildLevelScene writes the level's quota over it. Catch lines fly
  // into this label.
  ui.star_text = &kit::text(w, "star_text", canvas, at({0.0f, 1.0f}, {420.0f, -60.0f}, {380.0f, 80.0f}),
                            " 0/0千克", 48, kGold);
  kit::image(w, "GreenBarBack", canvas, at({0.0f, 1.0f}, {420.0f, -120.0f}, {360.0f, 28.0f}), "pill",
             glm::vec4(0.0f, 0.0f, 0.0f, 0.45f));
  engine::Image& bar = kit::image(w, "GreenBar", canvas, at({0.0f, 1.0f}, {420.0f, -120.0f}, {360.0f, 28.0f}),
                                  "bar_rounded", kGreen);
  bar.type = engine::Image::Type::Filled;
  bar.fillMethod = engine::Image::FillMethod::Horizontal;
  bar.fillOrigin = engine::Image::FillOrigin::Left;
  bar.setFillAmount(0.0f);
  bar.raycastTarget = false;
  hud.greenBar = &bar.object();

  // Catch lines start from this label's position even while it is hidden, 110 units lower, which
  // equals its height.
  engine::Text& message = kit::text(w, "FishCollectText", canvas,
                                    at({0.5f, 0.72f}, {0.0f, 0.0f}, {1100.0f, 110.0f}), "", 64, kGold);
  message.object().setActive(false);
  ui.FishCollectText = &message;

  // The collect button hauls the net and draws the catch, so the catch is announced while the net is up.
  engine::Button& collect =
      kit::button(w, "CollectFish_Btn", canvas, at({1.0f, 0.5f}, {-660.0f, 80.0f}, {240.0f, 240.0f}),
                  "button_round", fishing, "OnCollectFishPressed", {}, "收网", kGold);
  collect.object().setActive(false);
  ui.CollectFish_Btn = &collect.object();
  // Where the collect button was, a ring fills over the haul.
  engine::Image& ringBack =
      kit::image(w, "HaulRingBack", canvas, at({1.0f, 0.5f}, {-660.0f, 80.0f}, {240.0f, 240.0f}), "ring",
                 glm::vec4(0.0f, 0.0f, 0.0f, 0.35f));
  ringBack.raycastTarget = false;
  // LevelFeedback::showHaul switches the ring's parent on and off, so the ring must stay on a
  // track of its own; placed straight on the canvas, it would hide the whole HUD. The track
  // repeats the collect button's anchor, offset and size, so move the two together.
  engine::Image& ring = kit::image(w, "HaulRing", ringBack.object(), kit::fill(), "ring", kGold);
  ring.raycastTarget = false;
  ring.type = engine::Image::Type::Filled;
  ring.fillMethod = engine::Image::FillMethod::Radial360;
  ring.fillOrigin = engine::Image::FillOrigin::Top;
  ring.setFillAmount(0.0f);
  kit::image(w, "HaulNetIcon", ringBack.object(), at({0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f}), "fish",
             kGold)
      .raycastTarget = false;
  hud.haulRing = &ring;
  // Hidden to begin with, in line with LevelFeedback starting with no haul under way.
  ringBack.object().setActive(false);

  dispatch(w, dispatcher, canvas, "Horn", at({1.0f, 0.0f}, {-400.0f, 140.0f}, {140.0f, 140.0f}),
           "button_horn", "", glm::vec4(1.0f));
  // The two anchors differ by colour as well as by the arrow: down is the warm stop, up the go.
  kit::button(w, "AnchorDown", canvas, at({1.0f, 0.0f}, {-400.0f, 470.0f}, {140.0f, 140.0f}), "button_anchor",
              dispatcher, "AnchorDown", {}, "", kOrange);
  kit::button(w, "AnchorUp", canvas, at({1.0f, 0.0f}, {-400.0f, 310.0f}, {140.0f, 140.0f}),
              "button_anchor_up", dispatcher, "AnchorUp", {}, "", kGreen);

  // Bottom left, outside the follow camera's touch area, so turning the wheel never swings the view.
  engine::Image& wheelPicture = kit::image(
      w, "SteeringWheel", canvas, at({0.0f, 0.0f}, {260.0f, 260.0f}, {380.0f, 380.0f}), "steering_wheel");
  // A mark on the rim: the three spokes look alike every 120 degrees, the mark shows how far it is turned.
  kit::image(w, "WheelMark", wheelPicture.object(), at({0.5f, 1.0f}, {0.0f, -22.0f}, {44.0f, 44.0f}), "dot",
             kRed)
      .raycastTarget = false;
  auto& wheel = wheelPicture.object().addComponent<SteeringWheel>();
  wheel.UI_Element = &wheelPicture;
  hud.wheel = &wheel;

  // The boat's speed, under the clock: the sky there keeps the sea clear.
  engine::Image& gauge =
      kit::image(w, "SpeedGauge", canvas, at({0.5f, 1.0f}, {0.0f, -140.0f}, {220.0f, 64.0f}), "pill",
                 glm::vec4(0.0f, 0.0f, 0.0f, 0.45f));
  gauge.raycastTarget = false;
  // The starting text is the same as LevelFeedback::showSpeed writes for a boat at rest.
  hud.speed = &kit::text(w, "SpeedText", gauge.object(), kit::fill(), "0 节", 38, glm::vec4(1.0f));

  // Bottom right: the lever stays where the player leaves it, full astern at the bottom, full ahead at the
  // top.
  engine::Image& track = kit::image(w, "Throttle", canvas,
                                    at({1.0f, 0.0f}, {-160.0f, 320.0f}, {120.0f, 480.0f}), "throttle_track");
  // The handle starts in the middle of the track, halfway between full astern and full ahead.
  auto& lever = track.object().addComponent<ThrottleLever>();
  engine::Image& knob = kit::image(w, "handle", track.object(),
                                   at({0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 70.0f}), "throttle_handle");
  knob.raycastTarget = false;
  lever.handle = knob.object().getComponent<engine::RectTransform>();

  // This must be set before returning, because buildLevelScene dereferences it to build the world
  // and the sharks.
  hud.radarPanel = &buildRadarPanel(w, canvas);

  engine::SceneObject& pause = popup(w, canvas, "PausePopUp", "暂停", glm::vec4(1.0f));
  ui.PausePopUp = pause.parent();
  dispatch(w, dispatcher, pause, "pClose", at({0.5f, 0.5f}, {0.0f, 110.0f}, {420.0f, 110.0f}),
           "button_rounded", "继续", kGreen);
  dispatch(w, dispatcher, pause, "pRetry", at({0.5f, 0.5f}, {0.0f, -20.0f}, {420.0f, 110.0f}),
           "button_rounded", "重来", kBlue);
  dispatch(w, dispatcher, pause, "pHome", at({0.5f, 0.5f}, {0.0f, -150.0f}, {420.0f, 110.0f}),
           "button_rounded", "主页", kBlue);
  dispatch(w, dispatcher, pause, "pSound", at({0.5f, 0.5f}, {330.0f, -270.0f}, {110.0f, 110.0f}),
           "button_sound", "", glm::vec4(1.0f));
  // dispatch returns nothing, so the new button is looked up by name. Its popup is already
  // inactive, so the lookup has to reach objects under a hidden parent, and the result is used
  // unchecked.
  engine::SceneObject* soundButton = w.findAny("pSound");
  auto& toggle = soundButton->addComponent<SoundToggle>();
  toggle.soundOnSprite = "button_sound";
  toggle.soundOffSprite = "button_sound_off";

  // Go by the captions for what a row shows, not by the field names: LC_Coins is captioned as
  // sharks and LC_Distance as time.
  engine::SceneObject& complete = popup(w, canvas, "LC_PopUp", "完成!", kGold);
  ui.LC_PopUp = complete.parent();
  ui.LC_FISHCOINS = &row(w, complete, "LC_FISHCOINS", "鱼", 150.0f);
  ui.LC_Coins = &row(w, complete, "LC_Coins", "鲨鱼", 70.0f);
  ui.LC_Distance = &row(w, complete, "LC_Distance", "时间", -10.0f);
  ui.LC_CollectedCoinsINLevel = &row(w, complete, "LC_CollectedCoinsINLevel", "金币", -100.0f);
  dispatch(w, dispatcher, complete, "LC_Next", at({0.5f, 0.0f}, {170.0f, 110.0f}, {300.0f, 110.0f}),
           "button_rounded", "下一关", kGreen);
  dispatch(w, dispatcher, complete, "LC_Close", at({0.5f, 0.0f}, {-170.0f, 110.0f}, {300.0f, 110.0f}),
           "button_rounded", "关闭", kBlue);

  engine::SceneObject& failed = popup(w, canvas, "LF_PopUp", "失败", kRed);
  ui.LF_PopUp = failed.parent();
  ui.LF_Coins = &row(w, failed, "LF_Coins", "鱼", 90.0f);
  ui.LF_CollectedCoinsINLevel = &row(w, failed, "LF_CollectedCoinsINLevel", "金币", -10.0f);
  // Leave this text empty: LevelFeedback::showFailure fills it only when it is empty, so a
  // placeholder would keep the real reason from appearing.
  hud.failedReason = &kit::text(w, "LF_Reason", failed, at({0.5f, 1.0f}, {0.0f, -180.0f}, {820.0f, 70.0f}),
                                "", 40, glm::vec4(1.0f, 0.85f, 0.8f, 1.0f));
  dispatch(w, dispatcher, failed, "LF_Retry", at({0.5f, 0.0f}, {170.0f, 110.0f}, {300.0f, 110.0f}),
           "button_rounded", "重试", kGreen);
  dispatch(w, dispatcher, failed, "LF_Close", at({0.5f, 0.0f}, {-170.0f, 110.0f}, {300.0f, 110.0f}),
           "button_rounded", "关闭", kBlue);
  // This comes after all three popups because it takes their inner panels, not the shades around
  // them.
  scenes::placeLevelPanelAds(w, pause, complete, failed);
  return hud;
}

}  // namespace trawler
