#pragma once
// A world with a tween engine installed as its service and its tweens stage, driven frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/operations.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"

namespace tween_testing {

// The operations the UI effects wire by name.
class Effect : public engine::ComponentOf<Effect> {
 public:
  std::vector<float> updates;
  int completions = 0;

  bool receive(std::string_view op, const engine::Value& v) override {
    static const engine::Operations<Effect> ops{{"TweenComplete", &Effect::TweenComplete},
                                                {"OnUpdateProcess", &Effect::OnUpdateProcess}};
    return ops.call(*this, op, v);
  }
  void TweenComplete() { ++completions; }
  void OnUpdateProcess(float v) { updates.push_back(v); }
};

class TweenTest : public ::testing::Test {
 protected:
  // Powers of two keep frame sums exact; game frames stay under the clock's cap of ten physics steps.
  static constexpr float kFrame = 0.125f;

  TweenTest() {
    world.services().tweens = &tweens;
    world.stages().tweens = &tweens;
  }
  void run(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.frame(dt);
  }
  // Frames of `dt` until `seconds` have passed.
  void runFor(float seconds, float dt = kFrame) { run(static_cast<int>(seconds / dt + 0.5f), dt); }

  engine::SceneObject& make(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
    engine::SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    return o;
  }

  engine::World world;
  engine::TweenEngine tweens{world};
};

}  // namespace tween_testing
