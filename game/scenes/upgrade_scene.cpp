// "Upgrade", the boat selection: the showcase behind the screen's UI — the boat's name and price, the arrows,
// buy and play, the lock, the coin balance, the coin rewards with their pop-ups and the not-enough-coins
// banner. A button the screen's dispatcher acts on carries the name it acts on.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/host/feature_prefabs.h"
#include "game/menus/fade_effect_handler.h"
#include "game/menus/move_effect_handler.h"
#include "game/menus/player_selection_handler.h"
#include "game/menus/scale_effect_handler.h"
#include "game/menus/star_rotation.h"
#include "game/menus/watch_ad_manager.h"
#include "game/scenes/menu_scene_builders.h"
#include "game/scenes/prefab_kit.h"
#include "game/scenes/ui_kit.h"
#include "game/scenes/upgrade_parts.h"

namespace trawler::scenes {
namespace {

namespace colours = ui::colours;

engine::SceneObject& dispatchButton(engine::World& world, const std::string& name,
                                    engine::SceneObject& parent, const kit::Rect& r,
                                    const std::string& sprite, const glm::vec4& colour,
                                    engine::SceneObject& handler, const std::string& caption = {}) {
  return kit::button(world, name, parent, r, sprite, handler, "OnClick", name, caption, colour).object();
}

engine::Image& decoration(engine::World& world, const std::string& name, engine::SceneObject& parent,
                          const kit::Rect& r, const std::string& sprite,
                          const glm::vec4& colour = colours::white) {
  engine::Image& image = kit::image(world, name, parent, r, sprite, colour);
  image.raycastTarget = false;
  return image;
}

// A pop-up that slides in when shown: a card with a title, a line of text, an action and a close button.
engine::SceneObject& popUp(engine::World& world, engine::SceneObject& canvas, engine::SceneObject& handler,
                           const std::string& name, eMOVE_MODE from, const std::string& title,
                           const std::string& text, const std::string& action,
                           const std::string& actionCaption, const std::string& close) {
  engine::SceneObject& card =
      kit::modalCard(world, name, canvas, {{0.5f, 0.5f}, {0, 0}, {960, 600}}, colours::panel);
  card.setActive(false);
  auto& slide = card.addComponent<MoveEffectHandler>();
  slide._moveMode = from;
  slide.moveTime = 0.5f;
  kit::text(world, name + "Title", card, {{0.5f, 1.0f}, {0, -80}, {880, 90}}, title, 58, colours::ink);
  kit::text(world, name + "Text", card, {{0.5f, 0.5f}, {0, 20}, {860, 200}}, text, 40, colours::ink);
  dispatchButton(world, action, card, {{0.5f, 0.0f}, {0, 110}, {400, 120}}, "button", colours::green, handler,
                 actionCaption);
  dispatchButton(world, close, card, {{1.0f, 1.0f}, {-60, -60}, {90, 90}}, "close", colours::red, handler);
  return card;
}

}  // namespace

void buildUpgradeUi(engine::World& world, PlayerSelectionHandler& handler) {
  engine::SceneObject& h = handler.object();
  engine::SceneObject& canvas = kit::canvas(world, "Canvas");
  placeFeatureToggle(world, canvas);
  placeHostSwitches(world, canvas);

  dispatchButton(world, "BTN_BACK", canvas, {{0.0f, 1.0f}, {100, -90}, {130, 130}}, "back", colours::white,
                 h);
  engine::SceneObject& coinBar =
      decoration(world, "CoinBar", canvas, {{1.0f, 1.0f}, {-330, -90}, {440, 110}}, "pill", colours::dim)
          .object();
  decoration(world, "CoinIcon", coinBar, {{0.0f, 0.5f}, {60, 0}, {80, 80}}, "coin");
  handler._totalCoins =
      &kit::text(world, "_totalCoins", coinBar, {{0.5f, 0.5f}, {0, 0}, {240, 90}}, "0", 52, colours::gold);
  dispatchButton(world, "TEX_COINS_PLUS", canvas, {{1.0f, 1.0f}, {-80, -90}, {100, 100}}, "plus",
                 colours::green, h);

  handler._shipnames = &kit::text(world, "_shipnames", canvas, {{0.5f, 1.0f}, {0, -90}, {900, 110}}, "", 72);
  engine::SceneObject& price =
      decoration(world, "PricePanel", canvas, {{0.5f, 1.0f}, {0, -200}, {380, 90}}, "pill", colours::dim)
          .object();
  decoration(world, "PriceCoin", price, {{0.0f, 0.5f}, {55, 0}, {64, 64}}, "coin");
  handler._trainCost =
      &kit::text(world, "_trainCost", price, {{0.5f, 0.5f}, {20, 0}, {260, 80}}, "", 46, colours::gold);
  decoration(world, "Sparkle", canvas, {{0.5f, 1.0f}, {-520, -90}, {80, 80}}, "star", colours::gold)
      .object()
      .addComponent<StarRotation>()
      .z_rot = 40;

  handler.BTN_LEFT_ARROW = &dispatchButton(
      world, "BTN_LEFT_ARROW", canvas, {{0.0f, 0.5f}, {150, 0}, {150, 150}}, "arrow_left", colours::white, h);
  handler.BTN_RIGHT_ARROW =
      &dispatchButton(world, "BTN_RIGHT_ARROW", canvas, {{1.0f, 0.5f}, {-150, 0}, {150, 150}}, "arrow_right",
                      colours::white, h);

  // The lock fades in over a boat that is not owned.
  engine::Image& lock = decoration(world, "TEX_LOCK", canvas, {{0.5f, 0.5f}, {0, 60}, {200, 200}}, "lock");
  auto& lockFade = lock.object().addComponent<FadeEffectHandler>();
  lockFade.fadeAmount = 1.0f;
  lockFade.fadeTime = 0.3f;
  handler.TEX_LOCK = &lock;

  // Buy, play and the watch-videos button share one place; the screen shows one of them.
  const kit::Rect action{{0.5f, 0.0f}, {0, 150}, {440, 140}};
  handler.BTN_BUY = &dispatchButton(world, "BTN_BUY", canvas, action, "button", colours::green, h, "购买");
  engine::SceneObject& play =
      dispatchButton(world, "BTN_PLAY", canvas, action, "button", colours::orange, h, "出海");
  play.addComponent<ScaleEffectHandler>().scaleTime = 0.3f;  // grows in whenever an owned boat comes on show
  handler.BTN_PLAY = &play;
  engine::SceneObject& videos =
      kit::image(world, "VideoAdButton", canvas, action, "button", colours::purple).object();
  decoration(world, "VideoIcon", videos, {{0.0f, 0.5f}, {60, 0}, {70, 70}}, "video");
  auto& counter = videos.addComponent<WatchAdManager>();
  // One line: the count and the reward never leave a character alone on a second line.
  counter._text = &kit::text(world, "_text", videos, {{0.5f, 0.5f}, {47, 0}, {340, 120}}, "", 28);
  videos.addComponent<engine::Button>().onClick.addWired(videos, "WatchAdToUnlock");
  handler.VideoAdButton = &videos;

  // The coin rewards, in the bottom corners: icons with their captions under them.
  auto reward = [&](const std::string& name, float x, const std::string& sprite, const std::string& operation,
                    engine::Value argument, const std::string& caption,
                    const glm::vec4& colour) -> engine::SceneObject& {
    const glm::vec2 anchor{x < 0 ? 1.0f : 0.0f, 0.0f};
    return kit::iconButton(world, name, canvas, {anchor, {x, 180}, {130, 130}}, sprite, h, operation,
                           std::move(argument), caption, colour)
        .object();
  };
  reward("BTN_FreeCoins", 130, "gift", "OnClick", "BTN_FreeCoins", "免费金币", colours::gold);
  handler.OfferButton = &reward("BTN_Offer", 340, "heart", "OnClick", "BTN_Offer", "分享", colours::red);
  handler.youtubeBTN =
      &reward("youtubeBTN", -340, "play", "goToYouTubeChannel", {}, "关注频道", colours::red);
  engine::SceneObject& download =
      reward("GoToDownload", -130, "button", "GoToDownload", {}, "立即下载", colours::green);
  handler.donwloadNowImageSprite =
      &decoration(world, "donwloadNowImageSprite", download, {{0.5f, 0.5f}, {0, 0}, {80, 80}}, "arrow_down");
  handler.rateme_text = &kit::text(world, "rateme_text", canvas, {{0.5f, 0.0f}, {0, 40}, {1100, 50}}, "", 28);

  handler.RewardPopUp = &popUp(world, canvas, h, "RewardPopUp", eMOVE_MODE::Up, "免费金币",
                               "观看一段视频，获得 1000 金币", "RewardWatch", "观看视频", "RewardClose");
  handler.SharePopUp = &popUp(world, canvas, h, "SharePopUp", eMOVE_MODE::Down, "分享给好友",
                              "分享游戏，获得 5000 金币并解锁全部海域", "ShareFB", "分享", "CloseShare");

  // The banner waits above the screen; the game manager slides it down and back up (world y 200, then 1300).
  engine::SceneObject& banner =
      decoration(world, "NEC", canvas, {{0.5f, 0.0f}, {0, 1300}, {760, 150}}, "panel", colours::red).object();
  kit::text(world, "NECText", banner, kit::fill(), "金币不足！", 56);
  handler.NEC = &banner;
}

void buildUpgrade(engine::World& world) {
  ui::gameManager(world);
  auto& handler = world.createObject("PlayerSelectionHandler").addComponent<PlayerSelectionHandler>();
  buildShowcase(world, handler);
  buildUpgradeUi(world, handler);
}

}  // namespace trawler::scenes
