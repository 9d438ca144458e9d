#pragma once
// A world with the animation service and stage in place, as the engine owner sets them up.
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/core/world.h"

namespace anim_testing {

class AnimWorld : public ::testing::Test {
 protected:
  AnimWorld() {
    world.services().animation = &animation;
    world.stages().animation = &animation;
  }
  void run(float seconds, float dt = 0.05f) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) world.frame(dt);
  }

  engine::AnimationSystem animation;
  engine::World world;  // destroyed first, while the service still exists
};

}  // namespace anim_testing
