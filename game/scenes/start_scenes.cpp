// The screens at the start of a run: the first screen, the policy notice and the home screen.
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/host/home_src.h"
#include "game/host/splansh2024.h"
#include "game/host/vivo_start.h"
#include "game/menus/fade_effect_handler.h"
#include "game/menus/star_rotation.h"
#include "game/scenes/ad_triggers.h"
#include "game/scenes/menu_scene_builders.h"
#include "game/scenes/prefab_kit.h"
#include "game/scenes/ui_kit.h"

namespace trawler::scenes {
namespace {

namespace colours = ui::colours;

// The game's title over the sea, shared by the screens before the menu. Returns the emblem.
engine::Image& titleScreen(engine::World& world, engine::SceneObject*& canvasOut) {
  // Background, emblem and texts are created from back to front, and whatever a caller adds to the
  // canvas afterwards draws over them. The canvas goes out through canvasOut, since the return
  // value is the emblem.
  ui::gameManager(world);
  ui::uiCamera(world, colours::sea);
  engine::SceneObject& canvas = kit::canvas(world, "Canvas");
  canvasOut = &canvas;
  kit::image(world, "Background", canvas, kit::fill(), "", colours::sea);
  engine::Image& emblem = kit::image(world, "Emblem", canvas, {{0.5f, 0.5f}, {0, 170}, {300, 300}}, "boat");
  emblem.raycastTarget = false;
  kit::text(world, "Title", canvas, {{0.5f, 0.5f}, {0, -60}, {1400, 160}}, "Trawler", 120);
  kit::text(world, "Tagline", canvas, {{0.5f, 0.5f}, {0, -170}, {1400, 80}}, "出海捕鱼，满载而归", 48,
            colours::gold);
  return emblem;
}

}  // namespace

void buildStart(engine::World& world) {
  engine::SceneObject* canvas = nullptr;
  // The emblem fades in while the first screen waits for the policy scene.
  auto& fade = titleScreen(world, canvas).object().addComponent<FadeEffectHandler>();
  fade.fadeAmount = 1.0f;
  // The fade is shorter than the 2 s this screen stays up, so the emblem is fully shown before the
  // scene changes.
  fade.fadeTime = 1.2f;
  world.createObject("VivoStart").addComponent<VivoStart>().m_index = 0;
}

void buildPolicy(engine::World& world) {
  engine::SceneObject* canvas = nullptr;
  titleScreen(world, canvas);
  // The splash is a full-canvas parent for both the sparkle and the notice, so they share its area
  // and its lifetime.
  engine::SceneObject& splash = kit::element(world, "Splansh2024", *canvas, kit::fill());
  splash.addComponent<Splansh2024>();
  engine::Image& sparkle =
      kit::image(world, "Sparkle", splash, {{0.5f, 0.5f}, {230, 290}, {90, 90}}, "star", colours::gold);
  sparkle.raycastTarget = false;
  sparkle.object().addComponent<StarRotation>().z_rot = -60;

  // The notice, hidden until the splash reveals it; its buttons belong to the policy scene's own VivoStart.
  engine::SceneObject& consent = world.createObject("VivoStart");
  // This object stands outside the canvas and is made before the buttons, because they are wired
  // to it by reference. It stays active while the notice is hidden.
  consent.addComponent<VivoStart>().m_index = 1;
  // The notice takes its name from the splash's own constant, so the two cannot drift apart.
  engine::SceneObject& notice = kit::element(world, Splansh2024::kNoticeName, splash, kit::fill());
  notice.setActive(false);
  // The shade comes before the card so that it dims the title screen and not the notice.
  engine::Image& shade = kit::image(world, "Shade", notice, kit::fill(), "", colours::dim);
  auto& fade = shade.object().addComponent<FadeEffectHandler>();
  // The fade's amount is read from the dim colour's alpha, so changing that colour needs no second
  // edit here.
  fade.fadeAmount = colours::dim.w;
  fade.fadeTime = 0.4f;
  engine::SceneObject& card =
      kit::image(world, "Notice", notice, {{0.5f, 0.5f}, {0, 0}, {1100, 720}}, "card", colours::panel)
          .object();
  kit::text(world, "NoticeTitle", card, {{0.5f, 1.0f}, {0, -80}, {1000, 90}}, "用户协议与隐私政策", 56,
            colours::ink);
  kit::text(
      world, "NoticeText", card, {{0.5f, 0.5f}, {0, 30}, {960, 360}},
      "欢迎来到 Trawler！我们非常重视您的个人信息和隐私保护。请您在使用前仔细阅读《用户协议》与《隐私政策》，"
      "了解我们如何收集、使用和保护您的信息。点击“同意”即表示您已阅读并同意上述条款。",
      34, colours::ink, engine::Text::Alignment::UpperLeft);
  // Both buttons are placed from the card's bottom centre. At 320 wide and 200 to either side,
  // they span 40 to 360 and -360 to -40, which leaves a gap of 80 between them.
  kit::button(world, "Agree", card, {{0.5f, 0.0f}, {200, 110}, {320, 110}}, "button", consent, "Agree", {},
              "同意", colours::green);
  kit::button(world, "Refuse", card, {{0.5f, 0.0f}, {-200, 110}, {320, 110}}, "button", consent, "Refuse", {},
              "拒绝", colours::red);
}

void buildHome(engine::World& world) {
  engine::SceneObject* canvas = nullptr;
  titleScreen(world, canvas);
  engine::SceneObject& start = world.createObject("homeSrc");
  start.addComponent<homeSrc>();
  // The same text serves as object name, operation and visible label. Changing the wording means
  // changing the label alone, as the operation must still match the one on the start object.
  engine::Button& startButton = kit::button(world, "开始游戏", *canvas, {{0.5f, 0.0f}, {0, 220}, {460, 140}},
                                            "button", start, "开始游戏", {}, "开始游戏", colours::orange);
  // The ads are placed last because they need the finished start button.
  placeHomeAds(world, *canvas, startButton);
}

}  // namespace trawler::scenes
