/*
 * Checks how Input turns pointer events into a list of touches with one phase per frame. The
 * table-driven test feeds each frame's events for pointer 0, calls beginFrame, and compares phase,
 * position and movement with what the case expects. The later tests cover several touches at once,
 * the single pointer position derived from them, releaseAll and refused input. Throughout, a touch
 * that ended or was canceled stays listed for one frame and is gone after the next beginFrame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"

using engine::Input;
using engine::TouchPhase;

namespace {

// One device event for pointer 0.
struct Ev {
  char kind;  // d(own), m(ove), u(p), c(ancel)
  float x = 0.0f;
  float y = 0.0f;
};

// With '-' the position and delta are not compared; a delta left out means the touch must not have
// moved.
struct Expect {
  char phase;  // B, M, S, E, C, or '-' for no touch
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
};

// The length of expected sets how many frames run. It may exceed that of frames, and the extra
// frames then get no events, which is how a case shows a touch going stationary or leaving the
// list.
struct PhaseCase {
  std::string name;
  std::vector<std::vector<Ev>> frames;  // events queued before each frame
  std::vector<Expect> expected;         // pointer 0 in each frame
};

char phaseLetter(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return 'B';
    case TouchPhase::Moved:
      return 'M';
    case TouchPhase::Stationary:
      return 'S';
    case TouchPhase::Ended:
      return 'E';
    case TouchPhase::Canceled:
      return 'C';
  }
  return '?';
}

void feed(Input& in, const Ev& e) {
  switch (e.kind) {
    case 'd':
      in.pointerDown(0, e.x, e.y);
      break;
    case 'm':
      in.pointerMove(0, e.x, e.y);
      break;
    case 'u':
      in.pointerUp(0, e.x, e.y);
      break;
    case 'c':
      in.pointerCancel(0);
      break;
  }
}

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhases, OverFrames) {
  const PhaseCase& c = GetParam();
  Input in;
  for (std::size_t f = 0; f < c.expected.size(); ++f) {
    if (f < c.frames.size())
      for (const Ev& e : c.frames[f]) feed(in, e);
    in.beginFrame();
    const Expect& x = c.expected[f];
    SCOPED_TRACE("frame " + std::to_string(f));
    // There is no touch to read in such a frame, and touch(0) would throw.
    if (x.phase == '-') {
      EXPECT_EQ(in.touchCount(), 0);
      continue;
    }
    // This must stop the test on failure, because touch(0) below throws when the list is empty.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(phaseLetter(in.touch(0).phase), x.phase);
    EXPECT_EQ(in.touch(0).position, x.position);
    EXPECT_EQ(in.touch(0).deltaPosition, x.delta);
  }
}

// A down is reported alone in its frame, and what follows it is merged into the next one: down at
// 0, move to 4 and up at 8 give Began at 0, then Ended at 8 with delta 8. Moves within a frame
// count from the last reported position, so 20,10 to 25,10 to 30,12 gives delta 10,2, and a move
// that returns to its start gives Stationary.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchPhases,
    ::testing::Values(
        PhaseCase{"TapWithinOneFrameStillBeginsThenEnds",
                  {{{'d', 5, 6}, {'u', 5, 6}}},
                  {{'B', {5, 6}}, {'E', {5, 6}}, {'-'}}},
        PhaseCase{"Hold",
                  {{{'d', 5, 6}}, {}, {}, {{'u', 5, 6}}},
                  {{'B', {5, 6}}, {'S', {5, 6}}, {'S', {5, 6}}, {'E', {5, 6}}, {'-'}}},
        PhaseCase{"DragCoalescesMovesOfOneFrame",
                  {{{'d', 10, 10}}, {{'m', 20, 10}}, {}, {{'m', 25, 10}, {'m', 30, 12}}, {{'u', 30, 12}}},
                  {{'B', {10, 10}},
                   {'M', {20, 10}, {10, 0}},
                   {'S', {20, 10}},
                   {'M', {30, 12}, {10, 2}},
                   {'E', {30, 12}},
                   {'-'}}},
        PhaseCase{"EventsRightAfterTheDownWaitForTheNextFrame",
                  {{{'d', 0, 0}, {'m', 4, 0}, {'u', 8, 0}}},
                  {{'B', {0, 0}}, {'E', {8, 0}, {8, 0}}, {'-'}}},
        PhaseCase{"MoveAndLiftInOneFrameEndWithTheMovement",
                  {{{'d', 0, 0}}, {{'m', 3, 0}, {'u', 7, 1}}},
                  {{'B', {0, 0}}, {'E', {7, 1}, {7, 1}}, {'-'}}},
        PhaseCase{"LiftAndPressAgainGiveAnEndedFrameFirst",
                  {{{'d', 1, 1}}, {{'u', 1, 1}, {'d', 9, 9}}},
                  {{'B', {1, 1}}, {'E', {1, 1}}, {'B', {9, 9}}, {'S', {9, 9}}}},
        PhaseCase{"CanceledForOneFrame", {{{'d', 2, 2}}, {{'c'}}}, {{'B', {2, 2}}, {'C', {2, 2}}, {'-'}}},
        PhaseCase{"MovingBackToTheStartIsStationary",
                  {{{'d', 2, 2}}, {{'m', 6, 2}, {'m', 2, 2}}},
                  {{'B', {2, 2}}, {'S', {2, 2}}}},
        PhaseCase{"EventsForAPointerThatIsNotDownAreIgnored",
                  {{{'m', 2, 2}, {'u', 2, 2}}, {{'c'}}},
                  {{'-'}, {'-'}}}),
    [](const auto& p) { return p.param.name; });

TEST(Touches, KeepTheOrderTheyBeganInAndThePointerFollowsTheFirst) {
  Input in;
  in.pointerDown(7, 100, 100);
  in.beginFrame();
  in.pointerDown(3, 500, 500);
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).id, 7);
  EXPECT_EQ(in.touch(1).id, 3);
  EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 100));

  in.pointerUp(7, 120, 100);
  in.beginFrame();
  // The first frame reports touch 7 as ended and the second removes it, so touch 3 moves up to
  // index 0 and takes over the pointer position.
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).id, 3);
  EXPECT_EQ(in.pointerPosition(), glm::vec2(500, 500));

  in.pointerUp(3, 510, 500);
  in.beginFrame();
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.pointerPosition(), glm::vec2(510, 500));  // where the pointer was last
  in.mouseMove(40, 30);
  in.beginFrame();
  EXPECT_EQ(in.pointerPosition(), glm::vec2(40, 30));
}

TEST(Touches, ReleaseAllCancelsEveryTouch) {
  Input in;
  in.pointerDown(0, 1, 1);
  in.pointerDown(1, 2, 2);
  in.beginFrame();
  in.releaseAll();
  in.beginFrame();
  // Canceled touches must still be listed for this frame, so that code reading touches sees the
  // cancel before they vanish.
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Canceled);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Touches, BadIndexAndBadPositionsAreRefused) {
  Input in;
  // One coordinate that is not finite is enough to refuse the whole down, whichever of the two it
  // is.
  in.pointerDown(0, NAN, 3);
  in.pointerDown(1, 2, INFINITY);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_THROW(static_cast<void>(in.touch(0)), std::out_of_range);
  EXPECT_THROW(static_cast<void>(in.touch(-1)), std::out_of_range);
}

}  // namespace
