// The showcase camera: aiming at a boat, the drag box around the viewing point and the touch margins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game/menus/player_selection_camera.h"
#include "menu_test_world.h"

namespace trawler::test {
namespace {

// SetUp() hangs the viewing and look points on a boat standing away from the origin, puts the
// overview outside it, and aims the camera before any frame runs. Drags go through the engine's
// input and shift the viewing point's local position, while the camera follows its world position,
// so a mix-up of the two spaces shows. The transforms belong to the world; the pointers here only
// refer to them.
class ShowcaseCamera : public MenuWorld {
 protected:
  void SetUp() override {
    engine::SceneObject& boat = world().createObject("Boat");
    boat.transform().setPosition({10.0f, 0.5f, 0.0f});
    view = &world().createObject("View", &boat).transform();
    // Local to the boat: in the world this is (5, 3, 11).
    view->setLocalPosition({-5.0f, 2.5f, 11.0f});
    look = &world().createObject("Look", &boat).transform();
    look->setLocalPosition({0.0f, 1.2f, 0.0f});
    overview = &world().createObject("Overview").transform();
    overview->setPosition({50.0f, 18.0f, 40.0f});
    engine::SceneObject& cameraObject = world().createObject("Camera");
    camera = &cameraObject.addComponent<PlayerSelectionCamera>();
    // The place to fall back on when the camera is aimed without a viewing point.
    camera->_StaticPos = overview;
    camera->ChangeTrainCamera(view, look);
  }
  // A finger down at the first point, through the others, and up at the last, a frame each.
  void drag(const std::vector<glm::vec2>& path) {
    engine::Input& in = engine().input();
    in.pointerDown(0, path.front().x, path.front().y);
    frame();
    for (std::size_t i = 1; i < path.size(); ++i) {
      in.pointerMove(0, path[i].x, path[i].y);
      // A frame after each move makes every point of the path a step of its own.
      frame();
    }
    in.pointerUp(0, path.back().x, path.back().y);
    frame();
    frame();
  }
  // Local coordinates, the space in which the drag box's limits are given.
  glm::vec2 point() const { return {view->localPosition().x, view->localPosition().y}; }

  engine::Transform* view = nullptr;
  engine::Transform* look = nullptr;
  engine::Transform* overview = nullptr;
  PlayerSelectionCamera* camera = nullptr;
};

// On a 1920 × 1080 screen: 1920 / 8 = 240 and 1920 - 240 = 1680 across, 1080 / 10 = 108 and 1080 -
// 108 = 972 up.
TEST_F(ShowcaseCamera, TheTouchAreaLeavesAnEighthOfTheWidthAndATenthOfTheHeightAtTheEdges) {
  EXPECT_FLOAT_EQ(camera->xTouchLowerPos, 240.0f);
  EXPECT_FLOAT_EQ(camera->xTouchHigherPos, 1680.0f);
  EXPECT_FLOAT_EQ(camera->yTouchLowerPos, 108.0f);
  EXPECT_FLOAT_EQ(camera->yTouchHigherPos, 972.0f);
}

TEST_F(ShowcaseCamera, AimingCentresTheDragBoxOnTheViewingPoint) {
  EXPECT_EQ(camera->_Target.get(), view);
  EXPECT_EQ(camera->target.get(), look);
  // The box reaches 2 units to each side, -5 - 2 = -7 and -5 + 2 = -3, and 3 units up, 2.5 + 3 =
  // 5.5. Downwards it ends at 0, not at 2.5 - 3 = -0.5.
  EXPECT_FLOAT_EQ(camera->xLowerLimit, -7.0f);
  EXPECT_FLOAT_EQ(camera->xHigherLimit, -3.0f);
  EXPECT_FLOAT_EQ(camera->yLowerLimit, 0.0f);
  EXPECT_FLOAT_EQ(camera->yHigherLimit, 5.5f);
}

TEST_F(ShowcaseCamera, DragsMoveTheViewingPointFiftyPixelsAUnitWithinItsBox) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> path;
    glm::vec2 expected;
  };
  // Vertical drags are inverted: 260 px up asks for 2.5 - 5.2 = -2.7 and is held at 0, while 340
  // px down asks for 2.5 + 6.8 = 9.3 and is held at 5.5. In the last case the step from 300 to 200
  // still counts, 100 px or 2 units to the left; coming back to 300 does not, or the point would
  // return to -5.
  const std::vector<Case> cases = {
      {"100 px right is 2 units, the edge of the box", {{960, 540}, {1060, 540}}, {-3.0f, 2.5f}},
      {"further right is cut off", {{960, 540}, {1060, 540}, {1160, 540}}, {-3.0f, 2.5f}},
      {"left", {{960, 540}, {910, 540}}, {-6.0f, 2.5f}},
      {"a finger moving up lowers the point", {{960, 540}, {960, 590}}, {-5.0f, 1.5f}},
      {"never below 0", {{960, 540}, {960, 800}}, {-5.0f, 0.0f}},
      {"never above its start + 3", {{960, 540}, {960, 200}}, {-5.0f, 5.5f}},
      {"the lift is a step too", {{960, 540}, {985, 540}, {1010, 540}}, {-4.0f, 2.5f}},
      {"a start on the margin's edge counts as inside", {{240, 540}, {290, 540}}, {-4.0f, 2.5f}},
      {"a drag that starts in the margin never moves it",
       {{230, 540}, {330, 540}, {430, 540}},
       {-5.0f, 2.5f}},
      {"nor one that starts in the bottom margin", {{960, 100}, {1060, 300}}, {-5.0f, 2.5f}},
      {"leaving the area stops it for the rest of the touch",
       {{300, 540}, {200, 540}, {300, 540}},
       {-7.0f, 2.5f}},
  };
  for (const Case& c : cases) {
    // A drag moves the viewing point itself, so without this each case would start where the
    // previous one ended.
    view->setLocalPosition({-5.0f, 2.5f, 11.0f});
    camera->ChangeTrainCamera(view, look);
    drag(c.path);
    EXPECT_FLOAT_EQ(point().x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(point().y, c.expected.y) << c.what;
    EXPECT_FLOAT_EQ(view->localPosition().z, 11.0f) << c.what;
  }
}

TEST_F(ShowcaseCamera, AimingAgainAtADraggedPointCentresTheBoxOnWhereItWasDragged) {
  drag({{960, 540}, {1060, 540}});
  ASSERT_FLOAT_EQ(point().x, -3.0f);
  camera->ChangeTrainCamera(view, look);
  // The box is now centred on -3, from -5 to -1, so the same drag can go on past the first box's
  // edge.
  EXPECT_FLOAT_EQ(camera->xLowerLimit, -5.0f);
  EXPECT_FLOAT_EQ(camera->xHigherLimit, -1.0f);
  drag({{960, 540}, {1060, 540}});
  EXPECT_FLOAT_EQ(point().x, -1.0f);
}

TEST_F(ShowcaseCamera, WithoutAViewingPointItGoesToTheOverviewAtTheSlowerRate) {
  // Lets the camera settle toward the boat first, so that the step toward the overview is measured
  // from a view in use.
  frames(60);
  camera->ChangeTrainCamera(nullptr, nullptr);
  EXPECT_EQ(camera->_Target.get(), overview);
  EXPECT_FLOAT_EQ(camera->fHeightDamping, 2.0f);
  EXPECT_EQ(camera->target.get(), look);  // the look point stays
  const glm::vec3 before = camera->transform().position();
  frame();
  // In one frame the camera covers the frame's time multiplied by the damping as a fraction of the
  // remaining distance, so it slows down as it gets nearer.
  const glm::vec3 expected = before + (overview->position() - before) * (kFrame * 2.0f);
  EXPECT_NEAR(glm::distance(camera->transform().position(), expected), 0.0f, 1e-3f);
  // The overview was never aimed at, so it has no box to be dragged in.
  drag({{960, 540}, {1060, 540}});
  EXPECT_EQ(overview->position(), glm::vec3(50.0f, 18.0f, 40.0f));
}

TEST_F(ShowcaseCamera, ItGlidesToTheViewingPointAndTurnsTowardTheLookPoint) {
  // Set here because the camera turns only with a damping above zero, as the next test shows.
  camera->rotationDamping = 4.0f;
  frames(600);
  EXPECT_NEAR(glm::distance(camera->transform().position(), view->position()), 0.0f, 1e-3f);
  const glm::vec3 towards = glm::normalize(look->position() - camera->transform().position());
  // A dot product of 1 between unit vectors means that the camera faces the look point exactly.
  EXPECT_NEAR(glm::dot(camera->transform().forward(), towards), 1.0f, 1e-4f);
}

TEST_F(ShowcaseCamera, ARotationDampingOfZeroNeverTurns) {
  const glm::quat start = camera->transform().rotation();
  frames(60);
  // Compared exactly: the camera still glides during these frames, but its rotation must not
  // change at all.
  EXPECT_EQ(camera->transform().rotation(), start);
}

}  // namespace
}  // namespace trawler::test
