#include "game/scenes/ad_triggers.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/global_variables.h"
#include "game/host/exit_game.h"
#include "game/host/show_ad.h"
#include "game/scenes/prefab_kit.h"
#include "game/scenes/ui_kit.h"

namespace trawler::scenes {
namespace {

namespace colours = ui::colours;

// A trigger on an object of its own; it asks when the scene starts.
ShowAD& screenTrigger(engine::World& world) {
  return world.createObject("ShowAD").addComponent<ShowAD>();
}

// A trigger on a panel's shade: it asks each time the panel is shown.
ShowAD& panelTrigger(engine::SceneObject& panel) {
  return panel.parent()->addComponent<ShowAD>();
}

// "Level" and a number: a level scene, not "LevelSelection".
bool namesALevel(const std::string& scene) {
  const std::string prefix = "Level";
  if (scene.size() <= prefix.size() || scene.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(scene.begin() + static_cast<std::ptrdiff_t>(prefix.size()), scene.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void placeMenuAds(engine::World& world) {
  screenTrigger(world).isAddTodesk = true;
}

void placeLoadingAds(engine::World& world) {
  // Only on the way into a level: the menus pass through "Loading" three times before a level starts.
  if (!namesALevel(GlobalVariables::of(world).sSceneToBeLoaded)) return;
  screenTrigger(world).isDiffrentAD = true;
}

void placeHomeAds(engine::World& world, engine::SceneObject& canvas, engine::Button& start) {
  ShowAD& trigger = screenTrigger(world);
  start.onClick.addWired(trigger.object(), "ShowStartGameAd");
  kit::button(world, "AddToDesk", canvas, {{0.0f, 1.0f}, {190, -90}, {320, 110}}, "button", trigger.object(),
              "AddToDesk", {}, "添加到桌面", colours::green);

  engine::SceneObject& exitObject = world.createObject("ExitGame");
  ExitGame& exit = exitObject.addComponent<ExitGame>();
  kit::button(world, "退出游戏", canvas, {{1.0f, 1.0f}, {-170, -90}, {280, 110}}, "button", exitObject, "Ask",
              {}, "退出游戏", colours::red);

  // Modal: the shade takes every tap around the card.
  engine::SceneObject& panel = kit::image(world, "ExitPanel", canvas, kit::fill(), "", colours::dim).object();
  engine::SceneObject& card =
      kit::image(world, "ExitCard", panel, {{0.5f, 0.5f}, {0, 0}, {860, 460}}, "card", colours::panel)
          .object();
  kit::text(world, "ExitQuestion", card, {{0.5f, 1.0f}, {0, -110}, {780, 100}}, "退出游戏？", 60,
            colours::ink);
  kit::button(world, "确定退出", card, {{0.5f, 0.0f}, {-190, 110}, {320, 110}}, "button", exitObject, "Quit",
              {}, "确定", colours::red);
  kit::button(world, "取消退出", card, {{0.5f, 0.0f}, {190, 110}, {320, 110}}, "button", exitObject, "Stay",
              {}, "取消", colours::green);
  panel.setActive(false);
  exit.panel = &panel;
}

void placeLevelPanelAds(engine::World& world, engine::SceneObject& pausePanel, engine::SceneObject& wonPanel,
                        engine::SceneObject& failedPanel) {
  panelTrigger(pausePanel).isEnableShow = true;

  // The top corners of the cards are free: the title is short and centred, the HUD's buttons are at the
  // bottom.
  const kit::Rect topLeft{{0.0f, 1.0f}, {130, -80}, {200, 90}};
  const kit::Rect topRight{{1.0f, 1.0f}, {-150, -80}, {240, 90}};
  const glm::vec4 blue{0.20f, 0.55f, 0.90f, 1.0f}, gold{1.0f, 0.84f, 0.25f, 1.0f};

  ShowAD& won = panelTrigger(wonPanel);
  won.isJLShow = true;
  kit::button(world, "LC_Home", wonPanel, topLeft, "button_rounded", won.object(), "首页", {}, "首页", blue);
  kit::button(world, "LC_Cash", wonPanel, topRight, "button_rounded", won.object(), "Show_JL", {},
              "视频领现金", gold);

  ShowAD& failed = panelTrigger(failedPanel);
  failed.isDiffrentAD = true;
  kit::button(world, "LF_Home", failedPanel, topLeft, "button_rounded", failed.object(), "首页", {}, "首页",
              blue);
}

}  // namespace trawler::scenes
