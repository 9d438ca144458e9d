/*
 * Turns a level's path and mover data into boats and figures that follow their paths. One check
 * parses the data and refuses looks that have no prefab here; the validity test and the build both
 * go through it, so they accept and reject the same levels. The build then hands buildTraffic a
 * callback that picks the prefab by look. Each prefab carries a small component that turns a
 * waypoint message into a call on a sibling component, the audio source or the clip player.
 */
#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/generated_clips.h"
#include "engine/core/operations.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builders.h"
#include "game/level/traffic_lookout.h"
#include "game/paths/path_json.h"
#include "game/paths/path_prefabs.h"
#include "game/scenes/level_parts.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {
namespace {

namespace meshes = engine::meshes;
using kit::material;
using kit::meshObject;

// A boat's horn, sounded as a waypoint message ("Horn").
class TrafficHorn : public engine::ComponentOf<TrafficHorn> {
 public:
  bool receive(std::string_view op, const engine::Value& v) override {
    // Built on the first message and shared by all horns, since the table holds no per-object
    // state.
    static const engine::Operations<TrafficHorn> ops{{"Horn", &TrafficHorn::Horn}};
    return ops.call(*this, op, v);
  }
  void Horn() {
    if (auto* source = object().getComponent<engine::AudioSource>()) source->play();
  }
};

// A traffic boat: a hull with a wheelhouse and a collider that moves with it (no body: it is moved by its
// path). One that crosses the lanes keeps a lookout, so it never runs down the player's boat.
engine::SceneObject& trafficBoat(engine::World& w, const TrafficMover& m) {
  auto& o = w.createObject(m.name);
  auto& box = o.addComponent<engine::BoxCollider>();
  // Width and length repeat the hull's beam and length below, so change them together; the width
  // also feeds the lookout.
  box.size = {3.4f, 3.0f, 8.0f};
  meshes::HullShape hull;
  hull.length = 8.0f;
  hull.beam = 3.4f;
  hull.depth = 1.6f;
  hull.bowSharpness = 0.55f;
  meshObject(w, "Hull", &o, meshes::hull(hull), material("traffic_hull", {0.85f, 0.85f, 0.80f, 1.0f}),
             {0.0f, -1.0f, 0.0f});
  meshObject(w, "Wheelhouse", &o, meshes::box({2.0f, 1.4f, 2.2f}),
             material("traffic_cabin", {0.2f, 0.45f, 0.7f, 1.0f}), {0.0f, 1.2f, -0.8f});
  auto& horn = o.addComponent<engine::AudioSource>();
  // Keeps the horn silent when the boat appears, so it waits for a "Horn" message.
  horn.setPlayOnEnable(false);
  horn.setClip(engine::GeneratedClips::get("horn"));
  horn.setSpatialBlend(1.0f);
  o.addComponent<TrafficHorn>();
  // The beam is read from the collider, 3.4 here, so a wider box also widens the lookout.
  if (m.obstacle) o.addComponent<TrafficLookout>().beam = box.size.x;
  return o;
}

// A figure that walks its path and waves at its stops ("Wave" as a waypoint message).
class Waver : public engine::ComponentOf<Waver> {
 public:
  bool receive(std::string_view op, const engine::Value& v) override {
    static const engine::Operations<Waver> ops{{"Wave", &Waver::Wave}};
    return ops.call(*this, op, v);
  }
  void Wave() {
    // The name must match a clip added in trafficFigure; without a clip player the message does
    // nothing.
    if (auto* clips = object().getComponent<engine::ClipPlayer>()) clips->crossFade("wave", 0.2f);
  }
};

// The clips find their parts by child name from this root ("Body", "Body/Arm"), so renaming or
// reparenting a part means changing the clip paths too.
engine::SceneObject& trafficFigure(engine::World& w, const TrafficMover& m) {
  auto& o = w.createObject(m.name);
  auto& body = meshObject(w, "Body", &o, meshes::capsule(0.35f, 1.5f),
                          material("coat", {0.2f, 0.5f, 0.85f, 1.0f}), {0.0f, 0.95f, 0.0f});
  meshObject(w, "Head", &body, meshes::sphere(0.3f), material("skin", {0.95f, 0.8f, 0.65f, 1.0f}),
             {0.0f, 1.05f, 0.0f});
  meshObject(w, "Arm", &body, meshes::capsule(0.1f, 0.8f), material("coat", {0.2f, 0.5f, 0.85f, 1.0f}),
             {0.45f, 0.3f, 0.0f}, {0.0f, 0.0f, -20.0f});
  auto& clips = o.addComponent<engine::ClipPlayer>();
  auto walk = std::make_shared<engine::AnimationClip>("walk", engine::ClipWrap::PingPong);
  walk->add("Body", engine::Channel::RotationZ, engine::AnimationCurve::easeInOut(0.0f, -4.0f, 0.4f, 4.0f));
  auto idle = std::make_shared<engine::AnimationClip>("idle", engine::ClipWrap::Loop);
  // A constant zero stands the body upright again after the walk's sway of 4 degrees to either
  // side.
  idle->add("Body", engine::Channel::RotationZ, engine::AnimationCurve::constant(0.0f));
  auto wave = std::make_shared<engine::AnimationClip>("wave", engine::ClipWrap::PingPong);
  wave->add("Body/Arm", engine::Channel::RotationZ,
            engine::AnimationCurve::easeInOut(0.0f, -150.0f, 0.5f, -110.0f));
  clips.addClip(walk);
  clips.addClip(idle);
  clips.addClip(wave);
  o.addComponent<Waver>();
  return o;
}

}  // namespace

std::optional<TrafficData> checkLevelTraffic(const LevelData& d, std::string* error) {
  std::optional<TrafficData> traffic = readTraffic(d.paths, d.movers, error);
  if (!traffic) return std::nullopt;
  // Stops at the first unknown look, so the error names one mover even when several are wrong.
  for (const TrafficMover& m : traffic->movers)
    if (m.look != "boat" && m.look != "figure") {
      if (error)
        *error = "movers: '" + m.name + "' has the look '" + m.look + "'; a level knows boat and figure";
      return std::nullopt;
    }
  return traffic;
}

// Runs the same check as the build and drops the parsed result, so it needs no world and creates
// nothing.
bool levelTrafficIsValid(const LevelData& d, std::string* error) {
  return checkLevelTraffic(d, error).has_value();
}

bool buildLevelTraffic(engine::World& w, const LevelData& d, std::string* error) {
  std::optional<TrafficData> traffic = checkLevelTraffic(d, error);
  if (!traffic) return false;
  // A level with neither paths nor movers is valid and succeeds with nothing built.
  if (traffic->paths.empty() && traffic->movers.empty()) return true;
  return buildTraffic(
      w, *traffic,
      [&w](const TrafficMover& m) -> engine::SceneObject& {
        // The check above let through only two looks, so whatever is not a boat here is a figure.
        return m.look == "boat" ? trafficBoat(w, m) : trafficFigure(w, m);
      },
      error);
}

}  // namespace trawler
