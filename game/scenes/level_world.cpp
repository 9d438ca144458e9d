/*
 * Builds the parts of a level that come straight from its data: light, water, fishing spots,
 * obstacles, the finish and scenery, then the sharks and the effect templates through separate
 * calls. Each builder creates a named root object, places it and hangs primitive meshes under it.
 * Obstacles, the finish and scenery are also gathered in a list for the static combining step,
 * which therefore runs after all of them exist. The radar panel is passed in, so it has to be
 * built before the level world and the sharks.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/render_settings.h"
#include "engine/render/tiled_plane.h"
#include "game/boat/water_surface.h"
#include "game/level/auto_destruct.h"
#include "game/level/sharks.h"
#include "game/navigation/radar_prefab.h"
#include "game/paths/mover_rotator.h"
#include "game/scenes/level_parts.h"
#include "game/scenes/prefab_kit.h"
#include "game/scenes/shark_prefab.h"

namespace trawler {
namespace {

namespace meshes = engine::meshes;
using kit::material;
using kit::meshObject;

void buildLight(engine::World& w) {
  auto& sun = w.createObject("Sun");
  sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
  auto& light = sun.addComponent<engine::Light>();
  light.setType(engine::LightType::Directional);
  light.setColor({1.0f, 0.96f, 0.88f});
  light.setIntensity(1.1f);
  // Filled in as a plain value first, then handed to the component as its constructor argument.
  engine::RenderSettings rs;
  rs.fog = true;
  rs.fogDensity = 0.0045f;
  rs.fogColor = {0.72f, 0.82f, 0.9f};
  w.createObject("RenderSettings").addComponent<engine::SceneRenderSettings>(rs);
}

void buildWater(engine::World& w, const WaterData& d, int index) {
  // The first water keeps the bare name and later ones count from two: index 0 gives "Water",
  // index 1 gives "Water2".
  auto& water = w.createObject(index == 0 ? "Water" : "Water" + std::to_string(index + 1));
  water.transform().setPosition(d.center);
  water.addComponent<engine::BoxCollider>().size = d.size;
  auto& s = water.addComponent<WaterSurface>();
  // Copies a value only when the data gives one, so an absent field leaves the WaterSurface
  // default standing.
  auto set = [](float& field, const std::optional<float>& v) {
    if (v) field = *v;
  };
  set(s.waveFreq1, d.waveFreq1);
  set(s.waveXMotion1, d.waveXMotion1);
  set(s.waveYMotion1, d.waveYMotion1);
  set(s.waveFreq2, d.waveFreq2);
  set(s.waveXMotion2, d.waveXMotion2);
  set(s.waveYMotion2, d.waveYMotion2);
  set(s.waveFreq3, d.waveFreq3);
  set(s.waveXMotion3, d.waveXMotion3);
  set(s.waveYMotion3, d.waveYMotion3);
  if (d.waterDragFactor) s.waterDragFactor = *d.waterDragFactor;
  // The surface to draw sits on the top face, in tiles a camera draws only where it sees them.
  auto& plane = w.createObject("WaterPlane", &water);
  // The offset is local to the water's centre: with a centre at y = -2 and a height of 4, the
  // drawn surface lies at y = 0.
  plane.transform().setLocalPosition({0.0f, d.size.y * 0.5f, 0.0f});
  engine::buildTiledPlane(w, plane, {d.size.x, d.size.z}, {120, 120}, {12, 12},
                          material("water", {0.08f, 0.34f, 0.50f, 1.0f}, engine::Shading::Water));
}

// The spots' ring and marker meshes, one per ring size, shared by the spots (nothing edits a mesh in place).
struct SpotMeshes {
  std::shared_ptr<engine::Mesh> marker = meshes::buoy(0.35f, 1.4f);
  // Keying by bits means exact equality: 5.0 and 5.001 get a ring each, while spots with the same
  // radius share one.
  std::map<std::uint32_t, std::shared_ptr<engine::Mesh>> rings;  // by the radius's bits

  const std::shared_ptr<engine::Mesh>& ring(float radius) {
    // Indexing inserts an empty pointer for a new radius, which the next line takes as the sign to
    // build the mesh. The returned reference stays good as rings are added, because a std::map
    // does not move its entries.
    auto& m = rings[std::bit_cast<std::uint32_t>(radius)];
    if (!m) m = meshes::torus(radius, 0.18f, 40, 8);
    return m;
  }
};

// The collider, the glowing ring and the bubbles all take their size from the spot's radius, so
// what the player sees matches the area that triggers.
void buildSpot(engine::World& w, const SpotData& d, int index, const engine::SceneObject& radar,
               SpotMeshes& parts) {
  auto& spot = w.createObject("FishingSpot" + std::to_string(index + 1));
  spot.setTag("Fuel");
  spot.transform().setPosition(d.position);
  auto& trigger = spot.addComponent<engine::SphereCollider>();
  trigger.radius = d.radius;
  // A trigger reports an overlap without blocking, so a boat can sail into the spot.
  trigger.isTrigger = true;
  trackOnRadar(spot, radar, RadarMarkerKind::FishingSpot);
  // A glowing ring on the water with bubbles rising in it.
  meshObject(w, "Glow", &spot, parts.ring(d.radius),
             material("spot_glow", {1.0f, 0.85f, 0.25f, 1.0f}, engine::Shading::Unlit, {1.0f, 0.7f, 0.2f}),
             {0.0f, 0.05f, 0.0f}, {90.0f, 0.0f, 0.0f});
  meshObject(w, "Marker", &spot, parts.marker, material("spot_marker", {1.0f, 0.55f, 0.1f, 1.0f}),
             {0.0f, 0.0f, 0.0f});
  auto& bubbles = w.createObject("Bubbles", &spot);
  auto& ps = bubbles.addComponent<engine::ParticleSystem>();
  ps.rateOverTime = 14.0f;
  ps.startLifetime = {1.2f, 2.0f};
  ps.startSpeed = {0.6f, 1.4f};
  ps.startSize = {0.15f, 0.35f};
  ps.startColor = engine::ColorRange({0.85f, 0.95f, 1.0f, 0.9f}, {1.0f, 1.0f, 1.0f, 0.6f});
  ps.shape.kind = engine::EmitterShape::Kind::Cone;
  // Bubbles start inside the ring: a spot of radius 10 emits from a radius of 7.
  ps.shape.radius = d.radius * 0.7f;
  ps.shape.angle = 8.0f;
  bubbles.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone points up
}

engine::SceneObject& buildObstacle(engine::World& w, const ObstacleData& d, int index) {
  // Capitalises the kind and adds a number that runs across all obstacles, not per kind: a rock
  // followed by a buoy gives "Rock1" and "Buoy2". The kind must not be empty, as substr(1) would
  // throw.
  const std::string name = std::string(1, static_cast<char>(std::toupper(d.kind[0]))) + d.kind.substr(1) +
                           std::to_string(index + 1);
  auto& o = w.createObject(name);
  o.setTag("Obstacle");
  o.transform().setPosition(d.position);
  o.transform().setEulerAngles({0.0f, d.heading, 0.0f});
  if (d.kind == "rock") {
    // For a rock, size.x is the diameter and the other two sizes are ignored: 12 gives a radius of
    // 6 for both collider and mesh.
    float r = d.size.x * 0.5f;
    auto& c = o.addComponent<engine::SphereCollider>();
    c.radius = r;
    meshes::RockShape shape;
    shape.seed = static_cast<std::uint32_t>(d.seed + 1);
    shape.radius = r;
    shape.flatten = 0.8f;
    meshObject(w, "Stone", &o, meshes::rock(shape), material("rock", {0.45f, 0.43f, 0.40f, 1.0f}),
               {0.0f, r * 0.25f, 0.0f});
  } else if (d.kind == "buoy") {
    auto& c = o.addComponent<engine::BoxCollider>();
    // A buoy uses size.x for both horizontal sides and a fixed height of 3.
    c.size = {d.size.x, 3.0f, d.size.x};
    meshObject(w, "Float", &o, meshes::buoy(d.size.x * 0.5f, 2.6f),
               material("buoy", {0.9f, 0.15f, 0.12f, 1.0f}), {0.0f, -0.4f, 0.0f});
  } else if (d.kind == "wreck") {
    auto& c = o.addComponent<engine::BoxCollider>();
    // For a wreck, size.x is the length along z and the width follows from it: 10 gives a box 4.5
    // wide and 10 long. The 18-degree list below is on the mesh child alone, so the collider stays
    // upright.
    c.size = {d.size.x * 0.45f, 3.0f, d.size.x};
    meshes::HullShape hull;
    hull.length = d.size.x;
    hull.beam = d.size.x * 0.45f;
    hull.depth = 1.6f;
    hull.bowSharpness = 0.5f;
    meshObject(w, "Hulk", &o, meshes::hull(hull), material("wreck", {0.30f, 0.22f, 0.16f, 1.0f}),
               {0.0f, -0.8f, 0.0f}, {0.0f, 0.0f, 18.0f});
  } else {  // pier
    auto& c = o.addComponent<engine::BoxCollider>();
    // Only the pier uses the full size, with x as its width and z as its length. This branch also
    // takes any kind not named above.
    c.size = d.size;
    meshes::PierShape pier;
    pier.length = d.size.z;
    pier.width = d.size.x;
    meshObject(w, "Planks", &o, meshes::pier(pier), material("pier", {0.55f, 0.40f, 0.26f, 1.0f}));
  }
  return o;
}

engine::SceneObject& buildFinish(engine::World& w, const FinishData& d, const engine::SceneObject& radar) {
  auto& end = w.createObject("EndStation");
  end.transform().setPosition(d.position);
  end.transform().setEulerAngles({0.0f, d.heading, 0.0f});
  auto& trigger = end.addComponent<engine::BoxCollider>();
  trigger.size = d.size;
  // The berth must let the boat in, so its box detects and does not block.
  trigger.isTrigger = true;
  trackOnRadar(end, radar, RadarMarkerKind::Finish);
  // A dock: a berth outlined in the water, a deck behind it, a flag on a pole.
  auto lineMat = material("dock_line", {1.0f, 1.0f, 1.0f, 1.0f}, engine::Shading::Unlit, {0.6f, 0.6f, 0.6f});
  // Half sizes put the parts on the berth's edges: a berth 10 wide and 14 long has its side lines
  // at x = -5 and 5, and the dock is centred at z = 10, three beyond the far edge.
  float hx = d.size.x * 0.5f, hz = d.size.z * 0.5f;
  meshObject(w, "BerthLeft", &end, meshes::box({0.3f, 0.2f, d.size.z}), lineMat, {-hx, 0.1f, 0.0f});
  meshObject(w, "BerthRight", &end, meshes::box({0.3f, 0.2f, d.size.z}), lineMat, {hx, 0.1f, 0.0f});
  meshes::PierShape deck;
  deck.length = 6.0f;
  deck.width = d.size.x + 6.0f;
  meshObject(w, "Dock", &end, meshes::pier(deck), material("pier", {0.55f, 0.40f, 0.26f, 1.0f}),
             {0.0f, 0.0f, hz + 3.0f}, {0.0f, 90.0f, 0.0f});
  meshObject(w, "FlagPole", &end, meshes::cylinder(0.08f, 6.0f), material("pole", {0.9f, 0.9f, 0.9f, 1.0f}),
             {hx + 1.5f, 3.0f, hz + 2.0f});
  // The flag is 1.6 long and centred 0.8 beyond the pole in z, so its near edge meets the pole.
  // Its top, at 5.9, stays just under the pole's 6.
  meshObject(w, "Flag", &end, meshes::box({0.05f, 1.0f, 1.6f}),
             material("flag", {0.1f, 0.75f, 0.3f, 1.0f}, engine::Shading::Lit, {0.05f, 0.2f, 0.05f}),
             {hx + 1.5f, 5.4f, hz + 2.8f});
  return end;
}

engine::SceneObject& buildScenery(engine::World& w, const SceneryData& d, int index) {
  auto& o = w.createObject("Scenery" + std::to_string(index + 1) + "_" + d.kind);
  o.transform().setPosition(d.position);
  o.transform().setEulerAngles({0.0f, d.heading, 0.0f});
  // The scale applies to the whole object, so the fixed sizes and offsets of the parts below grow
  // together and keep their fit.
  o.transform().setLocalScale(glm::vec3(d.scale));
  if (d.kind == "island") {
    meshes::RockShape sand;
    // The seed comes from the place in the scenery list, so reordering the data changes an
    // island's seed.
    sand.seed = static_cast<std::uint32_t>(index + 7);
    sand.radius = 30.0f;
    sand.flatten = 0.18f;
    sand.roughness = 0.15f;
    meshObject(w, "Sand", &o, meshes::rock(sand), material("sand", {0.86f, 0.78f, 0.55f, 1.0f}));
    // Copied from the sand, so the hill keeps its seed and roughness and only the radius and
    // flattening differ.
    meshes::RockShape hill = sand;
    hill.radius = 16.0f;
    hill.flatten = 0.6f;
    meshObject(w, "Hill", &o, meshes::rock(hill), material("grass", {0.30f, 0.55f, 0.25f, 1.0f}),
               {4.0f, 3.0f, -3.0f});
  } else if (d.kind == "lighthouse") {
    meshObject(w, "Base", &o, meshes::cylinder(3.0f, 2.0f), material("rock", {0.45f, 0.43f, 0.40f, 1.0f}),
               {0.0f, 0.5f, 0.0f});
    // The heights stack: the tower spans 1.5 to 15.5, standing on the base's top, and the lamp at
    // 16.2 with radius 0.9 sinks slightly into it.
    meshObject(w, "Tower", &o, meshes::cylinder(1.2f, 14.0f), material("tower", {0.95f, 0.95f, 0.95f, 1.0f}),
               {0.0f, 8.5f, 0.0f});
    meshObject(w, "Band", &o, meshes::cylinder(1.25f, 2.0f), material("band", {0.85f, 0.15f, 0.12f, 1.0f}),
               {0.0f, 10.0f, 0.0f});
    meshObject(w, "Lamp", &o, meshes::sphere(0.9f),
               material("lamp", {1.0f, 0.95f, 0.6f, 1.0f}, engine::Shading::Unlit, {1.0f, 0.9f, 0.5f}),
               {0.0f, 16.2f, 0.0f});
    // The beacon's shutters turn round the lamp.
    auto& beacon = w.createObject("Beacon", &o);
    // The pivot sits at the lamp's centre and the shutter one unit to its side, so turning the
    // pivot carries the shutter round the lamp of radius 0.9.
    beacon.transform().setLocalPosition({0.0f, 16.2f, 0.0f});
    meshObject(w, "Shutter", &beacon, meshes::box({0.15f, 1.2f, 2.4f}),
               material("band", {0.85f, 0.15f, 0.12f, 1.0f}), {1.0f, 0.0f, 0.0f});
    auto& turn = beacon.addComponent<MoverRotator>();
    turn.isRotate = true;
    turn.rotateSpeed = 6.0f;
    turn.RotationDir = rotDirection::Up;
  } else if (d.kind == "house") {
    meshObject(w, "Walls", &o, meshes::box({6.0f, 3.5f, 5.0f}),
               material("walls", {0.92f, 0.86f, 0.72f, 1.0f}), {0.0f, 2.5f, 0.0f});
    // The 45-degree turn lines the four-sided cone's edges up with the walls.
    meshObject(w, "Roof", &o, meshes::cone(4.6f, 2.4f, 4), material("roof", {0.65f, 0.20f, 0.15f, 1.0f}),
               {0.0f, 5.4f, 0.0f}, {0.0f, 45.0f, 0.0f});
    meshObject(w, "Stilts", &o, meshes::box({6.4f, 1.0f, 5.4f}),
               material("pier", {0.55f, 0.40f, 0.26f, 1.0f}), {0.0f, 0.3f, 0.0f});
  } else if (d.kind == "tree") {
    meshObject(w, "Trunk", &o, meshes::cylinder(0.35f, 5.0f), material("trunk", {0.45f, 0.30f, 0.18f, 1.0f}),
               {0.0f, 4.5f, 0.0f});
    meshObject(w, "Crown", &o, meshes::sphere(2.4f), material("leaves", {0.25f, 0.6f, 0.25f, 1.0f}),
               {0.0f, 7.5f, 0.0f});
  } else {  // figure on a pier, waving
    meshObject(w, "Deck", &o, meshes::box({3.0f, 0.3f, 3.0f}), material("pier", {0.55f, 0.40f, 0.26f, 1.0f}),
               {0.0f, 1.0f, 0.0f});
    auto& body = meshObject(w, "Body", &o, meshes::capsule(0.35f, 1.5f),
                            material("coat", {0.95f, 0.75f, 0.1f, 1.0f}), {0.0f, 2.0f, 0.0f});
    meshObject(w, "Head", &body, meshes::sphere(0.3f), material("skin", {0.95f, 0.8f, 0.65f, 1.0f}),
               {0.0f, 1.05f, 0.0f});
    auto& arm =
        meshObject(w, "Arm", &body, meshes::capsule(0.1f, 0.8f), material("coat", {0.95f, 0.75f, 0.1f, 1.0f}),
                   {0.45f, 0.5f, 0.0f}, {0.0f, 0.0f, -150.0f});
    (void)arm;
    // The arm waves: a looping swing about the shoulder.
    auto wave = std::make_shared<engine::AnimationClip>("wave", engine::ClipWrap::PingPong);
    // The path needs the arm to stay a child of "Body" under this root. The swing starts at -150
    // degrees, the arm's rest angle above, so the wave begins without a jump.
    wave->add("Body/Arm", engine::Channel::RotationZ,
              engine::AnimationCurve::easeInOut(0.0f, -150.0f, 0.6f, -110.0f));
    engine::AnimatorController c;
    c.addParameter("wave", engine::ParameterType::Bool, 1.0f);
    c.addState("Wave", wave);
    o.addComponent<engine::Animator>().setController(c);
  }
  return o;
}

}  // namespace

void buildLevelWorld(engine::World& w, const LevelData& d, const engine::SceneObject& radarPanel) {
  buildLight(w);
  for (std::size_t i = 0; i < d.water.size(); ++i) buildWater(w, d.water[i], static_cast<int>(i));
  // Lives for this call only, long enough for all spots to share meshes; the shared pointers keep
  // a mesh alive for as long as an object holds it.
  SpotMeshes spotParts;
  for (std::size_t i = 0; i < d.spots.size(); ++i)
    buildSpot(w, d.spots[i], static_cast<int>(i), radarPanel, spotParts);
  // Collects the roots to combine. Water and spots are left out, the spots having bubbles and a
  // trigger of their own.
  std::vector<engine::SceneObject*> still;
  for (std::size_t i = 0; i < d.obstacles.size(); ++i)
    still.push_back(&buildObstacle(w, d.obstacles[i], static_cast<int>(i)));
  still.push_back(&buildFinish(w, d.finish, radarPanel));
  for (std::size_t i = 0; i < d.scenery.size(); ++i)
    still.push_back(&buildScenery(w, d.scenery[i], static_cast<int>(i)));
  // Has to follow the loops that fill the list, and comes before the harbour life, whose objects
  // are therefore not in it.
  combineStaticScenery(w, still);
  buildHarbourLife(w, d);
}

// The target comes first because the shark template takes its transform, and the spawner last
// because it points at the template. Both must stay in the world while the spawner uses them.
void buildSharks(engine::World& w, const LevelData& d, const engine::SceneObject& radarPanel) {
  auto& target = w.createObject("SharkTarget");
  target.transform().setPosition(d.sharkTarget);

  engine::SceneObject& shark = buildSharkTemplate(w, target.transform(), &radarPanel);

  auto& spawner = w.createObject("spwan_enemy_shark");
  auto& s = spawner.addComponent<spwan_enemy_shark>();
  s.enemy_shark = &shark;
  s.SharksToGenerate = d.SharksToGenerate;
}

EffectTemplates buildEffectTemplates(engine::World& w) {
  // Makes one inactive effect object. Speed and size are upper limits, with half as the lower one:
  // the crash's speed of 9 gives particles between 4.5 and 9.
  auto burst = [&](const char* name, glm::vec4 a, glm::vec4 b, int count, float speed, float size) {
    auto& o = w.createObject(name);
    auto& ps = o.addComponent<engine::ParticleSystem>();
    ps.looping = false;
    ps.duration = 1.0f;
    // With no steady rate and no looping, all particles come from the single burst at time zero.
    ps.rateOverTime = 0.0f;
    ps.bursts.push_back({0.0f, count});
    ps.startLifetime = {0.6f, 1.4f};
    ps.startSpeed = {speed * 0.5f, speed};
    ps.startSize = {size * 0.5f, size};
    ps.startColor = engine::ColorRange(a, b);
    ps.gravityModifier = 0.4f;
    ps.shape.kind = engine::EmitterShape::Kind::Sphere;
    ps.shape.radius = 0.5f;
    ps.simulationSpace = engine::SimulationSpace::World;
    // White keeps the start colour while alpha falls from 1 to 0, so particles fade out instead of
    // vanishing.
    ps.colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    o.addComponent<CFX_AutoDestructShuriken>();
    // Left inactive so that building the level does not set the effect off; whoever uses a
    // template has to activate it or its copy.
    o.setActive(false);
    return &o;
  };
  EffectTemplates t;
  t.crash = burst("CrashEffect", {1.0f, 0.55f, 0.1f, 1.0f}, {0.35f, 0.3f, 0.3f, 1.0f}, 60, 9.0f, 1.4f);
  t.burst = burst("SpotBurst", {1.0f, 0.9f, 0.3f, 1.0f}, {0.6f, 0.9f, 1.0f, 1.0f}, 40, 6.0f, 0.5f);
  return t;
}

}  // namespace trawler
