// "LevelSelection": eleven level buttons in two rows and the back button.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/global_variables.h"
#include "game/host/feature_prefabs.h"
#include "game/menus/level_selection.h"
#include "game/menus/move_effect_handler.h"
#include "game/menus/star_rotation.h"
#include "game/scenes/locked_level_number.h"
#include "game/scenes/menu_scene_builders.h"
#include "game/scenes/prefab_kit.h"
#include "game/scenes/ui_kit.h"

namespace trawler::scenes {

namespace colours = ui::colours;

void buildLevelSelection(engine::World& world) {
  ui::gameManager(world);
  ui::uiCamera(world, colours::sea);
  engine::SceneObject& handlerObject = world.createObject("LevelSelection");
  engine::SceneObject& canvas = kit::canvas(world, "Canvas");
  kit::image(world, "Background", canvas, kit::fill(), "", colours::sea);
  placeFeatureToggle(world, canvas);  // over the background, which takes every tap that reaches it

  // The title drops in; the buttons stay put, so a tap right after the scene appears lands.
  engine::Image& banner = kit::image(world, "TitleBanner", canvas, {{0.5f, 1.0f}, {0, -110}, {760, 130}},
                                     "pill", colours::orange);
  banner.raycastTarget = false;
  auto& drop = banner.object().addComponent<MoveEffectHandler>();
  drop._moveMode = eMOVE_MODE::Up;
  drop.moveTime = 0.6f;
  kit::text(world, "Title", banner.object(), kit::fill(), "选择海域", 64);
  engine::Image& star =
      kit::image(world, "Star", canvas, {{0.5f, 1.0f}, {450, -110}, {90, 90}}, "star", colours::gold);
  star.raycastTarget = false;
  star.object().addComponent<StarRotation>().z_rot = 50;

  auto& selection = handlerObject.addComponent<LevelSelection>();
  selection._sprites = {"button", "lock"};
  // Two rows, six and five, centred right of the left column (x < 480 of 1920), where the feature bar opens
  // under its toggle: an open bar never covers a level.
  const int levels = GlobalVariables::iTotalLevels;
  for (int n = 1; n <= levels; ++n) {
    const int row = (n - 1) / 6, column = (n - 1) % 6;
    const int inRow = row == 0 ? 6 : levels - 6;
    const float x =
        180.0f + (static_cast<float>(column) - (static_cast<float>(inRow) - 1.0f) * 0.5f) * 220.0f;
    const float y = 110.0f - static_cast<float>(row) * 250.0f;
    engine::Button& b =
        kit::button(world, "LevelButton" + std::to_string(n), canvas, {{0.5f, 0.5f}, {x, y}, {180, 180}},
                    selection._sprites[0], handlerObject, "OnLevelClick", n);
    // The first child: the number, shown only while the level is playable.
    kit::text(world, "Number", b.object(), kit::fill(), std::to_string(n), 72, colours::ink);
    // The second: the number under the lock, shown while the level is locked.
    kit::text(world, "LockedNumber", b.object(), {{0.5f, 0.0f}, {0, -4}, {180, 52}, {0.5f, 1.0f}},
              std::to_string(n), 40, glm::vec4(0.8f, 0.88f, 1.0f, 1.0f))
        .object()
        .addComponent<LockedLevelNumber>();
    selection.LevelButton.emplace_back(&b.object());
  }

  kit::button(world, "OnBackClick", canvas, {{0.0f, 1.0f}, {110, -110}, {140, 140}}, "back", handlerObject,
              "OnBackClick");
}

}  // namespace trawler::scenes
