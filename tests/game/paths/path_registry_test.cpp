// Paths and the registry of paths by name.
#include <gtest/gtest.h>

#include "path_test_world.h"

using path_testing::PathWorld;
using testing_support::LogCapture;
using trawler::PathManager;
using trawler::WaypointManager;

namespace {

class Registry : public PathWorld {
 protected:
  engine::SceneObject& manager() { return world.createObject("WaypointManager"); }
};

}  // namespace

TEST_F(Registry, RegistersEveryDirectChildByItsNameWithoutTheCloneSuffix) {
  engine::SceneObject& root = manager();
  PathManager& lane = path("Lane", {{0, 0, 0}, {1, 0, 0}}, &root);
  engine::SceneObject& copy = world.instantiate(lane.object(), &root);  // "Lane(Clone)"
  copy.setName("Pier(Clone)(Clone)");
  // A path whose PathManager sits on a child of the registered object.
  engine::SceneObject& holder = world.createObject("Harbour", &root);
  PathManager& inner = path("inner", {{5, 0, 0}, {6, 0, 0}}, &holder);
  root.addComponent<WaypointManager>();

  ASSERT_EQ(WaypointManager::Paths.size(), 3u);
  EXPECT_EQ(WaypointManager::Find("Lane"), &lane);
  EXPECT_EQ(WaypointManager::Find("Pier"), copy.getComponent<PathManager>());
  EXPECT_EQ(copy.name(), "Pier");  // the object itself is renamed
  EXPECT_EQ(WaypointManager::Find("Harbour"), &inner);
  EXPECT_EQ(WaypointManager::Find("inner"), nullptr);  // only direct children register
}

TEST_F(Registry, TheFirstPathOfANameWinsAndAPathWithoutAManagerIsSkipped) {
  LogCapture log;
  engine::SceneObject& root = manager();
  PathManager& first = path("Route", {{0, 0, 0}, {1, 0, 0}}, &root);
  path("Route", {{9, 0, 0}, {8, 0, 0}}, &root);
  world.instantiate(first.object(), &root);  // "Route(Clone)": the same name once the suffix goes
  world.createObject("Bare", &root);
  root.addComponent<WaypointManager>();

  EXPECT_EQ(WaypointManager::Paths.size(), 1u);
  EXPECT_EQ(WaypointManager::Find("Route"), &first);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Called AddPath() but Scene already contains Path Route.",
                           "Called AddPath() but Scene already contains Path Route.",
                           "Called AddPath() but Transform Bare has no PathManager attached.",
                       }));
}

TEST_F(Registry, IsEmptiedWhenTheManagerGoesWithItsSceneAndForgetsDestroyedPaths) {
  world.scenes().add("Harbour", [this](engine::World&) {
    engine::SceneObject& root = manager();
    path("Lane", {{0, 0, 0}, {1, 0, 0}}, &root);
    root.addComponent<WaypointManager>();
  });
  world.scenes().add("Menu", [](engine::World&) {});
  world.loadSceneNow("Harbour");
  ASSERT_NE(WaypointManager::Find("Lane"), nullptr);  // registered when the scene build ended
  world.destroy(*world.find("Lane"));
  run(1);
  EXPECT_EQ(WaypointManager::Find("Lane"), nullptr);  // the entry reads empty once the path is gone
  world.loadScene("Menu");
  run(1);
  EXPECT_TRUE(WaypointManager::Paths.empty());
}

TEST_F(Registry, AManagerInAWorldWithoutTweensSaysSo) {
  LogCapture log;
  world.services().tweens = nullptr;
  manager().addComponent<WaypointManager>();
  EXPECT_TRUE(log.hasPart("has no tween engine"));
}

TEST_F(Registry, GetPointRunsFromTheFirstToTheLastWaypointOverTheRepeatedEnds) {
  PathManager& p = path("Curve", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {8, 2, 4}});
  p.RebuildPoints();
  ASSERT_EQ(p.points.size(), 6u);
  EXPECT_EQ(p.GetPoint(0.0f), glm::vec3(0, 0, 0));
  EXPECT_EQ(p.GetPoint(1.0f), glm::vec3(8, 2, 4));
  // Section boundaries pass through the waypoints: t = 1/3 is the second one.
  EXPECT_LT(path_testing::distance(p.GetPoint(1.0f / 3.0f), {4, 0, 0}), 1e-5f);
  // Inside a section, the Catmull-Rom formula over points 0..3 at u = 0.5.
  const glm::vec3 a = p.points[0], b = p.points[1], c = p.points[2], d = p.points[3];
  const glm::vec3 mid = 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * 0.125f +
                                (2.0f * a - 5.0f * b + 4.0f * c - d) * 0.25f + (-a + c) * 0.5f + 2.0f * b);
  EXPECT_LT(path_testing::distance(p.GetPoint(1.0f / 6.0f), mid), 1e-5f);
  EXPECT_EQ(p.GetPoint(7.0f), p.GetPoint(1.0f));  // clamped
  EXPECT_EQ(p.CurveSamples().size(), 61u);        // 10 × (4 + 2) + 1
}

TEST_F(Registry, GetPointWithTooFewControlPointsIsReported) {
  LogCapture log;
  PathManager& p = path("Short", {{1, 2, 3}});
  p.RebuildPoints();  // 3 points: the one waypoint, repeated
  EXPECT_EQ(p.GetPoint(0.5f), glm::vec3(1, 2, 3));
  EXPECT_TRUE(log.hasPart("needs at least 4 control points, it has 3"));
  EXPECT_TRUE(p.CurveSamples().empty());
}
