/*
 * Checks that a pointer faces the first entry of its _pos list, moves on to the next when that
 * entry is removed, and keeps its heading once the list is empty.
 */
#include "game/level/pointer_script.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/log_capture.h"

using trawler::PointerScript;

TEST(PointerScriptTest, FacesTheFirstPointUntilItIsRemoved) {
  testing_support::LogCapture quiet;
  engine::World world;
  engine::SceneObject& a = world.createObject("A");
  a.transform().setPosition({10.0f, 0.0f, 0.0f});
  engine::SceneObject& b = world.createObject("B");
  b.transform().setPosition({0.0f, 0.0f, -10.0f});
  auto& pointer = world.createObject("Pointer").addComponent<PointerScript>();
  EXPECT_EQ(PointerScript::instance(world).get(), &pointer);
  // From the origin, A lies along +x and B along -z, hence the unit vectors expected below.
  pointer._pos = {&a.transform(), &b.transform()};

  world.frame(1.0f / 60);
  EXPECT_NEAR(glm::distance(pointer.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  // The message carries the object, while the direct call below passes the transform.
  ASSERT_TRUE(pointer.object().sendMessage("RemovePos", engine::Value(&a)));
  world.destroy(a);
  world.frame(1.0f / 60);
  EXPECT_NEAR(glm::distance(pointer.transform().forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);

  // An empty list leaves it as it is.
  pointer.RemovePos(&b.transform());
  EXPECT_TRUE(pointer._pos.empty());
  world.frame(1.0f / 60);
  EXPECT_NEAR(glm::distance(pointer.transform().forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
}
