// The boat selection's showcase: the eight boats afloat in a row along a pier, each with the point the
// camera views it from and the point it looks at, people on the pier, and the showcase camera.
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/tiled_plane.h"
#include "game/menus/character_anim_selector.h"
#include "game/menus/player_selection_camera.h"
#include "game/menus/player_selection_handler.h"
#include "game/menus/selection_player_script.h"
#include "game/scenes/boat_catalogue.h"
#include "game/scenes/boat_model.h"
#include "game/scenes/prefab_kit.h"
#include "game/scenes/scenery_figure.h"
#include "game/scenes/upgrade_parts.h"

namespace trawler::scenes {
namespace {

constexpr float kBoatSpacing = 16.0f;
constexpr float kPivotHeight = 0.5f;             // a boat floats with its pivot half a unit above the water
const glm::vec3 kViewPoint{-5.0f, 2.5f, 11.0f};  // in front of the bow, to port
const glm::vec3 kLookPoint{0.0f, 1.2f, 0.0f};

}  // namespace

void buildShowcase(engine::World& world, PlayerSelectionHandler& handler) {
  engine::SceneObject& sun = world.createObject("Sun");
  sun.transform().setLocalEulerAngles({50.0f, 30.0f, 0.0f});
  sun.addComponent<engine::Light>();

  const float rowLength = kBoatSpacing * static_cast<float>(kBoatCount - 1);
  engine::SceneObject& sea = world.createObject("Sea");
  sea.transform().setLocalPosition({rowLength * 0.5f, 0.0f, 0.0f});
  engine::buildTiledPlane(world, sea, {600.0f, 600.0f}, {60, 60}, {6, 6},
                          kit::material("sea", {0.10f, 0.36f, 0.52f, 1.0f}, engine::Shading::Water));
  engine::meshes::PierShape pier;
  pier.length = rowLength + 24.0f;
  pier.width = 3.0f;
  kit::meshObject(world, "Pier", nullptr, engine::meshes::pier(pier),
                  kit::material("pier", {0.55f, 0.40f, 0.26f, 1.0f}), {-12.0f, 0.0f, -7.0f},
                  {0.0f, 90.0f, 0.0f});

  // People on the pier; each shows one of the selector's poses.
  const float deck = pier.deckHeight;
  CharacterAnimSelector& sitter = buildSceneryFigure(world, "Fisher", {6.0f, deck, -7.5f}, 10.0f);
  sitter.sitting = true;
  sitter.isCharaterAnimationEnable = true;
  CharacterAnimSelector& caller = buildSceneryFigure(
      world, "Caller", {rowLength * 0.45f, deck, -7.0f}, -20.0f,
      FigureLook{{0.25f, 0.55f, 0.85f}, {0.15f, 0.15f, 0.18f}, {0.80f, 0.62f, 0.50f}, 1.7f});
  caller.talkingOnPhone = true;
  caller.isCharaterAnimationEnable = true;
  CharacterAnimSelector& waver = buildSceneryFigure(
      world, "Waver", {rowLength - 4.0f, deck, -7.0f}, 0.0f,
      FigureLook{{0.95f, 0.80f, 0.20f}, {0.30f, 0.22f, 0.15f}, {0.93f, 0.76f, 0.62f}, 1.6f});
  waver.yelling = true;
  waver.isCharaterAnimationEnable = true;

  for (int i = 0; i < kBoatCount; ++i) {
    const BoatSpec& entry = boatCatalogue()[i];
    engine::SceneObject& boat = world.createObject("SelectionBoat" + std::to_string(i));
    boat.transform().setLocalPosition({kBoatSpacing * static_cast<float>(i), kPivotHeight, 0.0f});
    buildBoatModel(world, boat, entry.hull, -kPivotHeight);
    engine::SceneObject& view = world.createObject("TrainFrontViewCameraPos", &boat);
    view.transform().setLocalPosition(kViewPoint);
    engine::SceneObject& look = world.createObject("TrainEngineTarget", &boat);
    look.transform().setLocalPosition(kLookPoint);
    auto& script = boat.addComponent<SelectionPlayerScript>();
    script.TrainFrontViewCameraPos = &view.transform();
    script.TrainEngineTarget = &look.transform();
    handler._selectionTrainScrs.emplace_back(&script);
    handler.TrainCost.push_back(entry.price);
    handler.ShipNames.push_back(entry.name);
  }

  engine::SceneObject& overview = world.createObject("_StaticPos");
  overview.transform().setLocalPosition({rowLength * 0.5f, 18.0f, 40.0f});

  // The camera starts where it views boat 0, so the first visit needs no glide.
  engine::SceneObject& cameraObject = world.createObject("_cameraScr");
  cameraObject.setTag(engine::Camera::kMainCameraTag);
  cameraObject.transform().setLocalPosition(kViewPoint + glm::vec3(0.0f, kPivotHeight, 0.0f));
  cameraObject.transform().lookAt(kLookPoint + glm::vec3(0.0f, kPivotHeight, 0.0f));
  cameraObject.addComponent<engine::Camera>().setFieldOfView(50.0f);
  auto& camera = cameraObject.addComponent<PlayerSelectionCamera>();
  camera._StaticPos = &overview.transform();
  camera.rotationDamping = 4.0f;
  handler._cameraScr = &camera;
}

}  // namespace trawler::scenes
