/*
 * Builds a harbour scene in code: sun, fog and water, a boat at the start of a course of rocks,
 * buoys, sharks and fishing spots, and a HUD on top. Registration only hands the builder to the
 * world's scene list; loading the scene runs it, world first and HUD second. Small helpers join an
 * object to its mesh and material, or a HUD rectangle to its picture or text, and return
 * references so that callers can add more. Once frames run, components driven by the world clock
 * move the sharks and the glow. The HUD values are constants, and the HUD meets the 3D part
 * through the minimap texture's name.
 */
#include "tests/app/drawn/harbour_scene.h"

#include <cmath>
#include <string>

#include "engine/anim/particle_system.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/tiled_plane.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/scenes/prefab_kit.h"

namespace trawler::drawn {
namespace {

using engine::Material;
using engine::SceneObject;
using engine::Shading;
using engine::World;

// Swims in a circle with its tail beating, as a level's shark does.
class CircleSwim : public engine::ComponentOf<CircleSwim> {
 public:
  // A point in world space, because onFrame sets the world position from it.
  glm::vec3 centre{0.0f};
  float radius = 8.0f;
  float speed = 0.25f;  // radians per second
  // Radians added to the angle, so that swimmers of equal speed can start at different places on
  // their circles.
  float phase = 0.0f;

 protected:
  // Works the place out afresh from the clock instead of adding a step per frame, so the frame
  // rate does not change the path and no error builds up. At angle 0 the object is at centre + (0,
  // 0, radius) heading along +x; a quarter turn later it is at centre + (radius, 0, 0) heading
  // along -z.
  void onFrame() override {
    float t = world().clock().time() * speed + phase;
    glm::vec3 p = centre + radius * glm::vec3(std::sin(t), 0.0f, std::cos(t));
    // The derivative of the position without its radius and speed factors, hence already of unit
    // length. It points along the motion for a positive speed; with a negative one the shark would
    // swim tail first.
    glm::vec3 ahead = glm::vec3(std::cos(t), 0.0f, -std::sin(t));
    transform().setPosition(p);
    transform().setRotation(engine::math::lookRotation(ahead));
    // Looked up by name on each frame, so the tail may be attached after this component, as
    // buildWorld does; without a "Tail" the body just circles. The swing is 18 degrees to each
    // side, a little under one full beat a second. It leaves out phase, so the sharks' tails beat
    // in step.
    if (engine::Transform* tail = transform().find("Tail"))
      tail->setLocalEulerAngles({0.0f, 18.0f * std::sin(world().clock().time() * 6.0f), 0.0f});
  }
};

// The glow of a fishing spot breathes.
class Pulse : public engine::ComponentOf<Pulse> {
 protected:
  // Replaces the whole local scale, so a size set elsewhere on the object would be lost. x and z
  // swing between 0.92 and 1.08 about every 2.1 seconds while y stays 1.
  void onFrame() override {
    float s = 1.0f + 0.08f * std::sin(world().clock().time() * 3.0f);
    transform().setLocalScale(glm::vec3(s, 1.0f, s));
  }
};

void addMesh(SceneObject& o, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<Material> material) {
  o.addComponent<engine::MeshFilter>(std::move(mesh));
  o.addComponent<engine::MeshRenderer>(std::move(material));
}

// The parent decides what position and euler mean: offsets from it when there is one, world values
// for nullptr.
SceneObject& meshObject(World& w, std::string name, SceneObject* parent, std::shared_ptr<engine::Mesh> mesh,
                        std::shared_ptr<Material> material, glm::vec3 position,
                        glm::vec3 euler = glm::vec3(0.0f)) {
  auto& o = w.createObject(std::move(name), parent);
  if (parent) {
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
  } else {
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
  }
  addMesh(o, std::move(mesh), std::move(material));
  return o;
}

std::shared_ptr<Material> lit(const char* name, glm::vec4 colour, const char* texture = "") {
  auto m = Material::make(name, colour);
  m->textureName = texture;
  return m;
}

// The course runs along +z from the boat at the origin: buoys from z 12 to 57, rocks from 22 to 70
// and the finish dock at 84. Sharks and spots are placed between these, so moving one group means
// looking at the others.
void buildWorld(World& w) {
  engine::RenderSettings look;
  look.fog = true;
  look.fogDensity = 0.0065f;
  look.fogColor = {0.74f, 0.84f, 0.9f};
  look.ambientColor = {0.42f, 0.47f, 0.55f};
  w.createObject("RenderSettings").addComponent<engine::SceneRenderSettings>(look);

  auto& sun = w.createObject("Sun");
  sun.transform().setRotation(engine::math::fromEuler({42.0f, 35.0f, 0.0f}));
  auto& light = sun.addComponent<engine::Light>();
  light.setColor({1.0f, 0.95f, 0.85f});
  light.setIntensity(1.05f);

  engine::buildTiledPlane(w, w.createObject("WaterPlane"), {600.0f, 600.0f}, {120, 120}, {12, 12},
                          Material::make("water", {0.05f, 0.30f, 0.42f, 1.0f}, Shading::Water));

  // The player's boat: a hull, a cabin, a mast and a net boom.
  auto& boat = w.createObject("Boat");
  boat.setTag("Player");
  boat.transform().setPosition({0.0f, 0.0f, 0.0f});
  engine::meshes::HullShape hull;
  hull.length = 6.0f;
  hull.beam = 2.6f;
  hull.depth = 1.6f;
  meshObject(w, "Hull", &boat, engine::meshes::hull(hull),
             lit("hull", {0.86f, 0.22f, 0.16f, 1}, "hull_stripe"), {0, 0.25f, 0});
  meshObject(w, "Cabin", &boat, engine::meshes::box({1.8f, 1.3f, 1.8f}),
             lit("cabin", {0.95f, 0.95f, 0.92f, 1}), {0, 1.65f, -0.6f});
  // With boxes centred on their positions, the cabin ends at 1.65 + 0.65 = 2.3 and the roof starts
  // at 2.35 - 0.075 = 2.275. The small overlap leaves no gap, so move the two together.
  meshObject(w, "Roof", &boat, engine::meshes::box({2.0f, 0.15f, 2.1f}), lit("roof", {0.2f, 0.45f, 0.75f, 1}),
             {0, 2.35f, -0.6f});
  meshObject(w, "Mast", &boat, engine::meshes::cylinder(0.07f, 3.0f, 12), lit("mast", {0.9f, 0.88f, 0.8f, 1}),
             {0, 3.3f, 1.0f});
  meshObject(w, "Pulley", &boat, engine::meshes::torus(0.28f, 0.07f, 24, 10),
             lit("pulley", {0.3f, 0.3f, 0.32f, 1}, "metal"), {0, 3.0f, 1.25f}, {90, 0, 0});

  // Rocks, buoys and the pier with the finish dock.
  const glm::vec3 rocks[] = {{-14, 0, 22}, {17, 0, 30}, {-24, 0, 48}, {26, 0, 55}, {-6, 0, 70}};
  int seed = 1;
  for (glm::vec3 p : rocks) {
    engine::meshes::RockShape r;
    r.seed = static_cast<std::uint32_t>(seed++);
    // seed has already moved on to the next rock here, so the radii for seeds 1 to 5 are 4.2, 2.2,
    // 3.2, 4.2 and 2.2.
    r.radius = 2.2f + static_cast<float>(seed % 3);
    meshObject(w, "Rock", nullptr, engine::meshes::rock(r), lit("rock", {0.55f, 0.53f, 0.5f, 1}, "rock"), p);
  }
  for (int i = 0; i < 6; ++i) {
    // The sides take turns, so the buoys are staggered and not paired: i = 0 is red at (-7, 0,
    // 12), i = 1 is green at (7, 0, 21).
    glm::vec3 p(i % 2 ? 7.0f : -7.0f, 0.0f, 12.0f + 9.0f * static_cast<float>(i));
    meshObject(w, "Buoy", nullptr, engine::meshes::buoy(0.5f, 2.0f, 16),
               lit("buoy", i % 2 ? glm::vec4(0.15f, 0.65f, 0.25f, 1) : glm::vec4(0.9f, 0.2f, 0.15f, 1)), p);
  }
  engine::meshes::PierShape pier;
  pier.length = 18.0f;
  auto planks = lit("planks", {0.62f, 0.45f, 0.3f, 1}, "planks");
  meshObject(w, "Pier", nullptr, engine::meshes::pier(pier), planks, {12, 0, 62}, {0, -90, 0});
  auto& finish = meshObject(w, "EndStation", nullptr, engine::meshes::box({8, 0.3f, 6}),
                            lit("dock", {0.7f, 0.56f, 0.4f, 1}, "planks"), {0, 0.9f, 84});
  // Placed relative to the dock. The flag is 2 wide around x 2.5, so its edge at 1.5 touches the
  // pole at 1.45, whose radius is 0.06.
  meshObject(w, "FinishFlag", &finish, engine::meshes::box({2.0f, 1.2f, 0.05f}),
             lit("flag", {1, 1, 1, 1}, "checker"), {2.5f, 3.0f, 0});
  meshObject(w, "FlagPole", &finish, engine::meshes::cylinder(0.06f, 4.0f, 10),
             lit("pole", {0.9f, 0.9f, 0.9f, 1}), {1.45f, 2.0f, 0});

  // Sharks: a body under the surface with its fin above, the tail beating.
  for (int i = 0; i < 2; ++i) {
    auto& shark = w.createObject("Shark");
    shark.setTag("shark");
    auto& swim = shark.addComponent<CircleSwim>();
    // In x and z the centres are (-10, 30) and (12, 42), about 25 apart, so circles of radius 5
    // cannot meet. The speed keeps its default of 0.25, which makes a lap last about 25 seconds.
    swim.centre = {i ? 12.0f : -10.0f, -0.3f, 30.0f + 12.0f * static_cast<float>(i)};
    swim.radius = 5.0f;
    swim.phase = 1.7f * static_cast<float>(i);
    meshObject(w, "Body", &shark, engine::meshes::sharkBody(), lit("shark", {0.42f, 0.47f, 0.52f, 1}),
               {0, 0, 0});
    meshObject(w, "Fin", &shark, engine::meshes::sharkFin(0.8f, 0.7f, 0.08f),
               lit("shark", {0.42f, 0.47f, 0.52f, 1}), {0, 0.25f, 0.2f});
    // CircleSwim searches for exactly this name, and it overwrites the rotation given here on each
    // frame.
    meshObject(w, "Tail", &shark, engine::meshes::sharkFin(0.7f, 0.5f, 0.06f),
               lit("shark", {0.42f, 0.47f, 0.52f, 1}), {0, 0.1f, -1.4f}, {0, 0, 0});
  }

  // Fishing spots: a glowing ring on the water with bubbles rising.
  const glm::vec3 spots[] = {{-5, 0.05f, 16}, {6, 0.05f, 36}, {-3, 0.05f, 54}};
  for (glm::vec3 p : spots) {
    // Unlit and additive, so the ring ignores the sun and brightens what lies behind it, which
    // reads as a glow.
    auto glow = Material::make("spot", {1.0f, 0.7f, 0.15f, 0.8f}, Shading::Unlit);
    glow->transparency = engine::Transparency::Additive;
    auto& spot = meshObject(w, "FishingSpot", nullptr, engine::meshes::torus(1.6f, 0.16f, 40, 8), glow, p);
    spot.setTag("Fuel");
    spot.addComponent<Pulse>();
    auto& bubbles = w.createObject("Bubbles", &spot);
    // A quarter turn of +90 about x points the minimap camera down, so -90 points the emitter up
    // and the bubbles rise.
    bubbles.transform().setLocalEulerAngles({-90, 0, 0});
    auto& ps = bubbles.addComponent<engine::ParticleSystem>();
    ps.startLifetime = {1.2f, 2.0f};
    ps.startSpeed = {0.6f, 1.2f};
    ps.startSize = {0.15f, 0.35f};
    // With a life of at most 2 seconds, this rate keeps no more than about 48 bubbles alive per
    // spot.
    ps.rateOverTime = 24.0f;
    ps.shape.radius = 1.2f;
    ps.shape.angle = 8.0f;
    ps.startColor = engine::ColorRange({0.85f, 0.95f, 1.0f, 0.8f});
    // Only alpha differs between the keys: it climbs to 1 in the first 15% of a bubble's life and
    // returns to 0 at the end, so bubbles do not pop in or out.
    ps.colorOverLifetime.keys = {{0.0f, {1, 1, 1, 0}}, {0.15f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  }

  auto& cam = w.createObject("MainCamera");
  cam.setTag(engine::Camera::kMainCameraTag);
  cam.transform().setPosition({0.0f, 6.5f, -14.0f});
  // Comes after setPosition, because the direction depends on where the camera stands.
  cam.transform().lookAt({0.0f, 1.2f, 8.0f});
  auto& camera = cam.addComponent<engine::Camera>();
  camera.setFieldOfView(55.0f);
  camera.setClipPlanes(0.3f, 500.0f);

  auto& mini = w.createObject("MiniMapCamera");
  mini.transform().setPosition({0.0f, 10.0f, 0.0f});
  mini.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  auto& map = mini.addComponent<engine::Camera>();
  map.setOrthographic(true);
  map.setOrthographicSize(20.0f);
  map.setClearFlags(engine::CameraClear::SolidColor);
  // The same colour as the water material, so a part of the map where nothing is drawn still looks
  // like sea.
  map.setBackgroundColor({0.05f, 0.3f, 0.42f, 1});
  // buildHud writes this name out as the sprite of its MiniMap image, so a change to the constant
  // must be made there too.
  map.setTargetTexture(std::string(kMiniMapTexture), 256, 256);
  map.setDepth(-1.0f);
}

// Returns the RectTransform because image and label take one; its object() leads back to the
// object when that must serve as a parent. This counts on kit::element giving the object a
// RectTransform.
engine::RectTransform& element(World& w, const std::string& name, SceneObject& parent, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size) {
  return *trawler::kit::element(w, name, parent, {anchor, position, size})
              .getComponent<engine::RectTransform>();
}

engine::Image& image(engine::RectTransform& r, const char* sprite, glm::vec4 colour,
                     engine::Image::Type type = engine::Image::Type::Simple) {
  auto& i = r.object().addComponent<engine::Image>();
  i.sprite = sprite;
  i.colour = colour;
  i.type = type;
  return i;
}

engine::Text& label(engine::RectTransform& r, const char* text, int size, glm::vec4 colour,
                    engine::Text::Alignment a = engine::Text::Alignment::MiddleCenter) {
  auto& t = r.object().addComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.colour = colour;
  t.alignment = a;
  return t;
}

// Positions are offsets from an anchor, itself a fraction of the parent: {1, 1} is the top right
// corner, so offsets from it are negative to stay on the screen.
void buildHud(World& w) {
  using engine::Image;
  const glm::vec4 panel(0.05f, 0.12f, 0.2f, 0.72f);
  const glm::vec4 white(1.0f);
  auto& canvas = w.createObject("HUD");
  canvas.addComponent<engine::Canvas>();

  // The clock and the catch, top centre.
  auto& top = element(w, "TopBar", canvas, {0.5f, 1.0f}, {0, -70}, {520, 110});
  image(top, "panel", panel, Image::Type::Sliced);
  label(element(w, "Time_text", top.object(), {0.5f, 0.5f}, {-110, 0}, {230, 90}), "01:30", 64, white);
  auto& fishIcon = element(w, "FishIcon", top.object(), {0.5f, 0.5f}, {40, 0}, {70, 70});
  image(fishIcon, "fish", {1.0f, 0.8f, 0.3f, 1});
  label(element(w, "star_text", top.object(), {0.5f, 0.5f}, {160, 0}, {160, 90}), "2/5", 52, white);

  // The coins, top left beside the pause button.
  auto& pause = element(w, "Pause", canvas, {0.0f, 1.0f}, {90, -90}, {120, 120});
  image(pause, "button", {0.2f, 0.55f, 0.85f, 1}, Image::Type::Sliced);
  image(element(w, "PauseIcon", pause.object(), {0.5f, 0.5f}, {0, 4}, {64, 64}), "pause", white);
  auto& coins = element(w, "Coins", canvas, {0.0f, 1.0f}, {330, -90}, {300, 90});
  image(coins, "pill", panel, Image::Type::Sliced);
  image(element(w, "CoinIcon", coins.object(), {0.0f, 0.5f}, {45, 0}, {72, 72}), "coin", white);
  label(element(w, "CoinText", coins.object(), {0.5f, 0.5f}, {30, 0}, {200, 80}), "12500", 46, white);

  // The radar, top right: the minimap under the radar face, the markers on top, the compass beside it.
  auto& radar = element(w, "Radar", canvas, {1.0f, 1.0f}, {-220, -230}, {380, 380});
  image(radar, "panel", panel, Image::Type::Sliced);
  image(element(w, "MiniMap", radar.object(), {0.5f, 0.5f}, {0, 0}, {340, 340}), "MiniMap", white);
  image(element(w, "RadarFace", radar.object(), {0.5f, 0.5f}, {0, 0}, {340, 340}), "radar",
        {0.4f, 1.0f, 0.7f, 0.35f});
  // A zero-size layer at the radar's centre: any anchor inside it falls on that one point, so
  // marker offsets count from the middle of the radar. They are fixed numbers, not worked out from
  // the sharks, spots or dock in the world.
  auto& layer = element(w, "__RadarLayer", radar.object(), {0.5f, 0.5f}, {0, 0}, {0, 0});
  image(element(w, "BoatMarker", layer.object(), {0.5f, 0.5f}, {0, 0}, {34, 34}), "arrow_up", white);
  image(element(w, "SpotMarker", layer.object(), {0.5f, 0.5f}, {-42, 68}, {40, 40}), "marker_spot",
        {1, 0.85f, 0.2f, 1});
  image(element(w, "SharkMarker", layer.object(), {0.5f, 0.5f}, {90, 110}, {40, 40}), "marker_shark",
        {1, 0.3f, 0.25f, 1});
  image(element(w, "FinishMarker", layer.object(), {0.5f, 0.5f}, {0, 160}, {40, 40}), "marker_finish", white);
  auto& compass = element(w, "Compass", canvas, {1.0f, 1.0f}, {-470, -110}, {130, 130});
  image(compass, "compass", white);

  // The message line and the collect button.
  label(element(w, "FishCollectText", canvas, {0.5f, 0.5f}, {0, 150}, {900, 80}), "3千克鱼被收集", 54,
        {1.0f, 0.92f, 0.4f, 1});
  auto& collect = element(w, "CollectFish_Btn", canvas, {0.5f, 0.0f}, {0, 150}, {320, 120});
  image(collect, "button", {0.2f, 0.75f, 0.35f, 1}, Image::Type::Sliced);
  label(element(w, "CollectLabel", collect.object(), {0.5f, 0.5f}, {0, 6}, {300, 100}), "收网", 56, white);

  // Quota progress under the top bar.
  auto& quota = element(w, "QuotaBar", canvas, {0.5f, 1.0f}, {0, -145}, {420, 26});
  image(quota, "bar", {0, 0, 0, 0.45f}, Image::Type::Sliced);
  auto& fill = image(element(w, "QuotaFill", quota.object(), {0.5f, 0.5f}, {0, 0}, {412, 18}), "",
                     {1.0f, 0.8f, 0.25f, 1}, Image::Type::Filled);
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.fillOrigin = Image::FillOrigin::Left;
  // Matches the "2/5" in star_text, so change the two together. It fills 0.4 of 412, about 165
  // units, from the left.
  fill.setFillAmount(0.4f);

  // The wheel bottom left, the lever and the horn bottom right.
  image(element(w, "SteeringWheel", canvas, {0.0f, 0.0f}, {250, 250}, {380, 380}), "wheel",
        {0.95f, 0.95f, 0.95f, 0.92f});
  auto& track = element(w, "Throttle", canvas, {1.0f, 0.0f}, {-150, 300}, {110, 440});
  image(track, "slider_track", {1, 1, 1, 0.8f}, Image::Type::Sliced);
  // The handle takes 160 of the track's 440, so it can move 140 from the middle before it sticks
  // out; 60 shows it partly raised.
  image(element(w, "handle", track.object(), {0.5f, 0.5f}, {0, 60}, {90, 160}), "lever",
        {0.95f, 0.6f, 0.2f, 1});
  auto& horn = element(w, "Horn", canvas, {1.0f, 0.0f}, {-360, 130}, {130, 130});
  image(horn, "circle", {0.95f, 0.75f, 0.2f, 1});
  image(element(w, "HornIcon", horn.object(), {0.5f, 0.5f}, {0, 0}, {80, 80}), "horn",
        {0.25f, 0.2f, 0.1f, 1});
  // A radial timer around the horn button (its cool-down).
  auto& ring = image(element(w, "HornCooldown", horn.object(), {0.5f, 0.5f}, {0, 0}, {150, 150}), "ring",
                     {1, 1, 1, 0.9f}, Image::Type::Filled);
  ring.fillMethod = Image::FillMethod::Radial360;
  // The ring is 150 across on a button of 130, which leaves it 10 beyond the edge on each side.
  ring.setFillAmount(0.7f);
}

void buildHarbour(World& w) {
  buildWorld(w);
  buildHud(w);
}

}  // namespace

// Must run before the scene is loaded by name, as the probe does.
void registerHarbourScene(World& world) {
  world.scenes().add(std::string(kHarbourScene), buildHarbour);
}

}  // namespace trawler::drawn
