#pragma once
// A world with the tween engine installed, paths laid out in it, and walkers that carry walk and idle clips
// and a journal of the waypoint messages they receive, driven frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"
#include "game/paths/message_options.h"
#include "game/paths/path_manager.h"
#include "game/paths/waypoint_manager.h"
#include "tests/support/log_capture.h"

namespace path_testing {

// One message as a walker received it: its text, the game time and where the walker stood.
struct Heard {
  std::string what;
  float time;
  glm::vec3 at;
};

// Records the waypoint messages it receives.
class Journal : public engine::ComponentOf<Journal> {
 public:
  std::vector<Heard> heard;
  std::function<void()> onSwitch;  // run by the "Switch" message

  bool receive(std::string_view op, const engine::Value& v) override {
    static const engine::Operations<Journal> ops{{"Arrive", &Journal::Arrive}, {"Say", &Journal::Say},
                                                 {"Ping", &Journal::Ping},     {"Vec2", &Journal::Vec2},
                                                 {"Vec3", &Journal::Vec3},     {"Obj", &Journal::Obj},
                                                 {"Switch", &Journal::Switch}};
    return ops.call(*this, op, v);
  }
  void Arrive(float waypoint) { note(std::to_string(static_cast<int>(waypoint))); }
  void Say(const std::string& s) { note("say " + s); }
  void Ping() { note("ping"); }
  void Vec2(glm::vec2 v) { note("vec2 " + std::to_string(v.x) + " " + std::to_string(v.y)); }
  void Vec3(glm::vec3 v) { note("vec3 " + std::to_string(v.z)); }
  void Obj(engine::SceneObject* o) { note("obj " + (o ? o->name() : std::string("none"))); }
  void Switch() {
    note("switch");
    if (auto f = std::exchange(onSwitch, nullptr)) f();
  }

  // The messages' texts, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Heard& h : heard) out.push_back(h.what);
    return out;
  }

 private:
  void note(std::string what) {
    heard.push_back({std::move(what), world().clock().time(), transform().position()});
  }
};

class PathWorld : public ::testing::Test {
 protected:
  // A power of two keeps game time exact.
  static constexpr float kFrame = 0.125f;

  PathWorld() {
    world.services().tweens = &tweens;
    world.stages().tweens = &tweens;
    engine::Random::seed(7);
  }
  ~PathWorld() override {
    world.clear();
    trawler::WaypointManager::Paths.clear();
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.frame(kFrame);
  }
  void runFor(float seconds) { run(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Frames until `done` holds or `maxSeconds` have passed; whether it held.
  bool runUntil(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0.0f; t < maxSeconds; t += kFrame) {
      if (done()) return true;
      run(1);
    }
    return done();
  }
  float now() const { return world.clock().time(); }

  // A path object with one waypoint child per point.
  trawler::PathManager& path(const std::string& name, const std::vector<glm::vec3>& points,
                             engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = world.createObject(name, parent);
    auto& p = o.addComponent<trawler::PathManager>();
    for (const glm::vec3& pt : points) {
      engine::SceneObject& w = world.createObject("Waypoint", &o);
      w.transform().setPosition(pt);
      p.waypoints.emplace_back(&w.transform());
    }
    return p;
  }

  // An object with walk and idle clips and a journal.
  engine::SceneObject& walker(const std::string& name = "walker") {
    engine::SceneObject& o = world.createObject(name);
    auto& clips = o.addComponent<engine::ClipPlayer>();
    clips.addClip(std::make_shared<engine::AnimationClip>("walk"));
    clips.addClip(std::make_shared<engine::AnimationClip>("idle"));
    clips.setPlayOnEnable(false);
    o.addComponent<Journal>();
    return o;
  }
  static Journal& journal(engine::SceneObject& o) { return *o.getComponent<Journal>(); }
  static bool playing(engine::SceneObject& o, const char* clip) {
    return o.getComponent<engine::ClipPlayer>()->isPlaying(clip);
  }

  // Every waypoint sends "Arrive" with its index.
  static std::vector<trawler::MessageOptions> arrivals(std::size_t waypoints) {
    std::vector<trawler::MessageOptions> m(waypoints);
    for (std::size_t i = 0; i < waypoints; ++i) {
      m[i].AddBlank();
      m[i].message[0] = "Arrive";
      m[i].type[0] = trawler::ValueType::Numeric;
      m[i].num[0] = static_cast<float>(i);
    }
    return m;
  }

  engine::World world;
  engine::TweenEngine tweens{world};
};

inline float distance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(a - b);
}

}  // namespace path_testing
