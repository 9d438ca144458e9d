// "Menu": the title screen with the play button and its light, the like and settings buttons and the
// settings page. It passes on to the boat selection by itself one second after it is shown.
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/host/feature_overlay.h"
#include "game/host/feature_prefabs.h"
#include "game/menus/menu_page_handler.h"
#include "game/menus/move_effect_handler.h"
#include "game/menus/star_rotation.h"
#include "game/scenes/ad_triggers.h"
#include "game/scenes/menu_scene_builders.h"
#include "game/scenes/prefab_kit.h"
#include "game/scenes/ui_kit.h"

namespace trawler::scenes {
namespace {

namespace colours = ui::colours;

// The light behind the play button: a slow turn and a pulse of its size.
std::shared_ptr<const engine::CompiledController> shineController() {
  static const std::shared_ptr<const engine::CompiledController> compiled = [] {
    auto clip = std::make_shared<engine::AnimationClip>("Shine", engine::ClipWrap::Loop);
    clip->add("", engine::Channel::RotationZ, engine::AnimationCurve::linear(0.0f, 0.0f, 2.0f, -360.0f));
    engine::AnimationCurve pulse(
        {{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.25f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    clip->add("", engine::Channel::ScaleX, pulse);
    clip->add("", engine::Channel::ScaleY, pulse);
    engine::AnimatorController c;
    c.addState("Shine", clip);
    return engine::compile(c);
  }();
  return compiled;
}

// A menu button calls the dispatcher with its own name and bounces when pressed.
engine::SceneObject& menuButton(engine::World& world, const std::string& name, engine::SceneObject& parent,
                                const kit::Rect& r, const std::string& sprite, const glm::vec4& colour,
                                engine::SceneObject& handler) {
  engine::Button& b = kit::button(world, name, parent, r, sprite, handler, "OnClick", name, "", colour);
  b.onClick.addWired(handler, "OnButtonActiveEffect", name);
  return b.object();
}

}  // namespace

void buildMenu(engine::World& world) {
  ui::gameManager(world);
  ui::uiCamera(world, colours::sea);
  engine::SceneObject& handlerObject = world.createObject("MenuPageHandler");
  engine::SceneObject& canvas = kit::canvas(world, "Canvas");
  kit::image(world, "Background", canvas, kit::fill(), "", colours::sea);
  // Over the background, which takes every tap that reaches it.
  placeFeatureToggle(world, canvas);
  // The feature overlay is made in the first menu scene of a run and kept, with whatever it holds, after
  // that.
  if (!FeatureOverlay::current(world)) buildFeatureOverlay(world);
  kit::text(world, "Title", canvas, {{0.5f, 1.0f}, {0, -220}, {1400, 180}}, "Trawler", 140);
  kit::text(world, "Subtitle", canvas, {{0.5f, 1.0f}, {0, -350}, {1400, 80}}, "十一片海域，八条渔船", 48,
            colours::gold);
  for (int side : {-1, 1}) {
    engine::Image& star = kit::image(world, "Star", canvas,
                                     {{0.5f, 1.0f}, {560.0f * static_cast<float>(side), -220}, {110, 110}},
                                     "star", colours::gold);
    star.raycastTarget = false;
    star.object().addComponent<StarRotation>().z_rot = 45 * side;
  }

  engine::Image& glow =
      kit::image(world, "playBG", canvas, {{0.5f, 0.0f}, {0, 330}, {460, 460}}, "glow", colours::gold);
  glow.raycastTarget = false;
  auto& light = glow.object().addComponent<engine::Animator>();
  light.setController(shineController());
  light.setEnabled(false);  // the light routine switches it on for one second
  menuButton(world, "BTN_PLAY", canvas, {{0.5f, 0.0f}, {0, 330}, {300, 300}}, "play", colours::orange,
             handlerObject);

  // The like and settings buttons wait off screen on either side and slide in.
  engine::SceneObject& row = kit::element(world, "MenuButtons", canvas, {{0.5f, 0.0f}, {0, 150}, {0, 0}});
  engine::SceneObject& like = menuButton(world, "BTN_LIKE", row, {{0.5f, 0.5f}, {-1300, 0}, {160, 160}},
                                         "heart", colours::red, handlerObject);
  engine::SceneObject& setting = menuButton(world, "BTN_SETTING", row, {{0.5f, 0.5f}, {1300, 0}, {160, 160}},
                                            "gear", colours::white, handlerObject);

  engine::SceneObject& page =
      kit::modalCard(world, "SettingPage", canvas, {{0.5f, 0.5f}, {0, 0}, {1000, 640}}, colours::panel);
  page.setActive(false);
  auto& slide = page.addComponent<MoveEffectHandler>();
  slide._moveMode = eMOVE_MODE::Up;
  slide.moveTime = 0.5f;
  kit::text(world, "SettingTitle", page, {{0.5f, 1.0f}, {0, -80}, {900, 90}}, "设置", 60, colours::ink);
  kit::text(world, "Version", page, {{0.5f, 0.5f}, {0, 0}, {900, 80}}, "Trawler 0.1.0", 40, colours::ink);
  menuButton(world, "BTN_BACK_SETTINGS", page, {{1.0f, 1.0f}, {-70, -70}, {100, 100}}, "close", colours::red,
             handlerObject);
  placeMenuAds(world);

  auto& handler = handlerObject.addComponent<MenuPageHandler>();
  handler.playBG = &light;
  handler.likeBtn = &like;
  handler.settingBtn = &setting;
  handler.SettingPage = &page;
}

}  // namespace trawler::scenes
