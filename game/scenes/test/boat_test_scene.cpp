/*
 * Registers a scene builder that assembles a drivable boat out of small helpers, each creating its
 * objects straight in the world it is given. The water sets the level y = 0 that the boat's
 * heights are chosen against. The boat and the steering wheel come from different helpers, so both
 * return references, and the last step joins them once both exist. The throttle lever gets no link
 * to the boat here; only the wheel is wired by pointer.
 */
#include "game/scenes/test/boat_test_scene.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/generated_clips.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/tiled_plane.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/boat/boat_controller.h"
#include "game/boat/camera_smooth_follow_with_rotation.h"
#include "game/boat/hull_settings.h"
#include "game/boat/sound_manager.h"
#include "game/boat/steering_wheel.h"
#include "game/boat/throttle_lever.h"
#include "game/boat/water_surface.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {
namespace {

// The water volume: a wide trigger box whose top face is the water level, y = 0.
constexpr glm::vec3 kWaterSize{1000.0f, 20.0f, 1000.0f};

// Gives an object the pair of components that makes it visible: the filter holds the shape and the
// renderer the material. Both shared pointers are taken by value and moved on, so a caller can
// pass a temporary or keep a share of its own.
void addMesh(engine::SceneObject& o, std::shared_ptr<engine::Mesh> mesh,
             std::shared_ptr<engine::Material> material) {
  o.addComponent<engine::MeshFilter>(std::move(mesh));
  o.addComponent<engine::MeshRenderer>(std::move(material));
}

void buildWater(engine::World& w) {
  auto& water = w.createObject("Water");
  // The volume is 20 high, so its centre goes down by half of that: the top face is at -10 + 10 =
  // 0.
  water.transform().setPosition({0.0f, -kWaterSize.y * 0.5f, 0.0f});
  water.addComponent<engine::BoxCollider>().size = kWaterSize;
  auto& surface = water.addComponent<WaterSurface>();
  surface.waveFreq1 = surface.waveFreq2 = surface.waveFreq3 = 0.0f;  // flat water

  auto& plane = w.createObject("WaterPlane", &water);
  // Undoes the parent's offset, which puts the visible plane at world y = -10 + 10 = 0, level with
  // the top of the box. Both offsets come from kWaterSize.y and must change together.
  plane.transform().setLocalPosition({0.0f, kWaterSize.y * 0.5f, 0.0f});
  engine::buildTiledPlane(
      w, plane, {kWaterSize.x, kWaterSize.z}, {100, 100}, {10, 10},
      engine::Material::make("water", {0.10f, 0.32f, 0.45f, 1.0f}, engine::Shading::Water));
}

engine::SceneObject& buildBoat(engine::World& w) {
  auto& boat = w.createObject("Boat");
  boat.setTag("Player");
  boat.transform().setPosition({0.0f, 0.5f, 0.0f});
  boat.addComponent<engine::RigidBody>();
  // The collider takes the default hull settings' size, while the drawn hull below has its own
  // figures (6 long, 3 wide, 2 deep). A change to the default size therefore does not reach the
  // picture.
  boat.addComponent<engine::BoxCollider>().size = HullSettings{}.size;
  boat.addComponent<BoatController>().engineSound = engine::GeneratedClips::get("engine");

  auto& hull = w.createObject("Hull", &boat);
  // Cancels the boat's starting height: 0.5 - 0.5 = 0, so the mesh's origin starts at the water
  // level while the boat's pivot is half a unit above it.
  hull.transform().setLocalPosition({0.0f, -0.5f, 0.0f});
  engine::meshes::HullShape shape;
  shape.length = 6.0f;
  shape.beam = 3.0f;
  shape.depth = 2.0f;
  addMesh(hull, engine::meshes::hull(shape), engine::Material::make("hull", {0.85f, 0.25f, 0.18f, 1.0f}));

  // The follow camera's free-hand target, riding with the boat.
  w.createObject("View", &boat).transform().setLocalPosition({0.0f, 2.0f, 0.0f});
  return boat;
}

void buildCamera(engine::World& w) {
  auto& cam = w.createObject("MainCamera");
  cam.setTag(engine::Camera::kMainCameraTag);
  cam.transform().setPosition({0.0f, 6.0f, -30.0f});
  cam.addComponent<engine::Camera>();
  cam.addComponent<engine::AudioListener>();
  cam.addComponent<engine::AudioSource>().setPlayOnEnable(false);  // the sound manager's one-shots
  cam.addComponent<CameraSmoothFollowWithRotation>();

  auto& sun = w.createObject("Sun");
  sun.transform().setRotation(engine::math::fromEuler({50.0f, 30.0f, 0.0f}));
  sun.addComponent<engine::Light>();
}

// Shortens the kit's helper for this scene by returning the rect instead of the object. The
// pointer is dereferenced at once, so the kit's element must carry a RectTransform; callers get
// back to the object through object().
engine::RectTransform& element(engine::World& w, const std::string& name, engine::SceneObject& parent,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return *trawler::kit::element(w, name, parent, {anchor, position, size})
              .getComponent<engine::RectTransform>();
}

SteeringWheel& buildControls(engine::World& w) {
  auto& canvas = w.createObject("Canvas");
  canvas.addComponent<engine::Canvas>();

  // Bottom left, outside the follow camera's touch area, so turning the wheel never swings the view.
  auto& wheelRect = element(w, "SteeringWheel", canvas, {0.0f, 0.0f}, {260.0f, 260.0f}, {380.0f, 380.0f});
  auto& picture = wheelRect.object().addComponent<engine::Image>();
  picture.sprite = "steering_wheel";
  auto& wheel = wheelRect.object().addComponent<SteeringWheel>();
  wheel.UI_Element = &picture;

  // Bottom right: the lever's track, full astern at the bottom, full ahead at the top.
  auto& track = element(w, "Throttle", canvas, {1.0f, 0.0f}, {-160.0f, 320.0f}, {120.0f, 480.0f});
  auto& trackImage = track.object().addComponent<engine::Image>();
  trackImage.sprite = "throttle_track";
  auto& lever = track.object().addComponent<ThrottleLever>();
  // The handle is a child of the track and anchored to its middle, so it starts halfway between
  // full astern and full ahead.
  auto& knob = element(w, "handle", track.object(), {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 70.0f});
  knob.object().addComponent<engine::Image>().sprite = "throttle_handle";
  lever.handle = &knob;
  return wheel;
}

void buildBoatTest(engine::World& w) {
  buildWater(w);
  engine::SceneObject& boat = buildBoat(w);
  buildCamera(w);
  buildSoundManager(w);
  SteeringWheel& wheel = buildControls(w);
  // Must follow both buildBoat, which adds the controller looked up here, and buildControls, which
  // creates the wheel. Until this line the controller has no wheel from this scene.
  boat.getComponent<BoatController>()->_steerControl = &wheel;
}

}  // namespace

void registerBoatTestScene(engine::World& world) {
  world.scenes().add(std::string(kBoatTestScene), buildBoatTest);
}

}  // namespace trawler
