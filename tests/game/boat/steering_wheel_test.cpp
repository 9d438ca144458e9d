// The wheel by the finger: pointer events through the event system, and the return to centre.
#include "game/boat/steering_wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "game/boat/boat_fixture.h"

namespace trawler {
namespace {

constexpr glm::vec2 kCentre{600.0f, 400.0f};
constexpr float kRadius = 150.0f;

class SteeringWheelTest : public boat_testing::BoatWorld {
 protected:
  void SetUp() override {
    engine::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::SceneObject& o = world.createObject("SteeringWheel", &canvas);
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.anchoredPosition = kCentre;
    rect.sizeDelta = {400.0f, 400.0f};
    picture = &o.addComponent<engine::Image>();
    wheel = &o.addComponent<SteeringWheel>();
    wheel->UI_Element = picture;
    frame();  // the wheel starts: events wired, centre measured
  }

  // A point on the circle around the centre, `degrees` clockwise from straight above.
  static glm::vec2 onCircle(float degrees, float radius = kRadius) {
    const float r = degrees * engine::math::kDegToRad;
    return kCentre + radius * glm::vec2(std::sin(r), std::cos(r));
  }
  void press(glm::vec2 p) {
    input.pointerDown(0, p.x, p.y);
    frame();
  }
  void moveTo(glm::vec2 p) {
    input.pointerMove(0, p.x, p.y);
    frame();
  }
  void lift(glm::vec2 p) {
    input.pointerUp(0, p.x, p.y);
    frame();
  }
  // The finger circles from one clock angle to another in small steps (negative = counter-clockwise).
  void circle(float from, float to, float radius = kRadius) {
    const int steps = static_cast<int>(std::abs(to - from) / 5.0f);
    for (int i = 1; i <= steps; ++i) moveTo(onCircle(from + (to - from) * float(i) / float(steps), radius));
  }

  engine::Image* picture = nullptr;
  SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, StartMeasuresTheCentreAndWiresThePointerEvents) {
  EXPECT_EQ(wheel->rectT.get(), picture->object().getComponent<engine::RectTransform>());
  EXPECT_NEAR(wheel->centerPoint.x, kCentre.x, 1e-3f);
  EXPECT_NEAR(wheel->centerPoint.y, kCentre.y, 1e-3f);
  auto* trigger = picture->object().getComponent<engine::EventTrigger>();
  ASSERT_NE(trigger, nullptr);
  std::vector<engine::EventTriggerType> kinds;
  for (const auto& e : trigger->entries) kinds.push_back(e.type);
  EXPECT_EQ(kinds, (std::vector<engine::EventTriggerType>{engine::EventTriggerType::PointerDown,
                                                          engine::EventTriggerType::Drag,
                                                          engine::EventTriggerType::PointerUp}));
}

TEST_F(SteeringWheelTest, EntriesAlreadyOnTheTriggerStay) {
  engine::SceneObject& o = world.createObject("Other", &picture->object().transform().parent()->object());
  o.setActive(false);
  o.addComponent<engine::RectTransform>();
  auto& image = o.addComponent<engine::Image>();
  auto& trigger = o.addComponent<engine::EventTrigger>();
  int clicks = 0;
  trigger.add(engine::EventTriggerType::PointerClick, [&](const engine::PointerEventData&) { ++clicks; });
  auto& second = o.addComponent<SteeringWheel>();
  second.UI_Element = &image;
  o.setActive(true);
  frame();
  ASSERT_EQ(trigger.entries.size(), 4u);
  EXPECT_EQ(trigger.entries[0].type, engine::EventTriggerType::PointerClick);
}

TEST_F(SteeringWheelTest, FingerAngleIsUnsignedFromScreenUp) {
  struct Case {
    glm::vec2 offset;
    float angle;
  } cases[] = {{{0, 100}, 0.0f},    {{100, 0}, 90.0f},   {{-100, 0}, 90.0f},
               {{0, -100}, 180.0f}, {{100, 100}, 45.0f}, {{-100, -100}, 135.0f}};
  for (const Case& c : cases) EXPECT_NEAR(wheel->FingerAngle(kCentre + c.offset), c.angle, 1e-3f);
}

TEST_F(SteeringWheelTest, AQuarterTurnClockwiseFromTheTopTurnsNinetyDegrees) {
  press(onCircle(0.0f));
  EXPECT_TRUE(wheel->wheelBeingHeld);
  EXPECT_EQ(wheel->wheelAngle, 0.0f);  // a press alone does not turn it
  circle(0.0f, 90.0f);
  EXPECT_NEAR(wheel->wheelAngle, 90.0f, 0.01f);
  EXPECT_NEAR(wheel->GetClampedValue(), 0.45f, 1e-4f);
  EXPECT_EQ(wheel->GetAngle(), wheel->GetClampedValue());
  // The picture shows it, turned clockwise.
  EXPECT_NEAR(wheel->rectT->transform().localEulerAngles().z, 270.0f, 0.01f);
}

TEST_F(SteeringWheelTest, OnTheLeftHalfClockwiseStillTurnsToStarboard) {
  press(onCircle(270.0f));  // level with the centre on the left
  circle(270.0f, 360.0f);   // up over the left side to the top
  EXPECT_NEAR(wheel->wheelAngle, 90.0f, 0.01f);
  circle(360.0f, 300.0f);  // back counter-clockwise
  EXPECT_NEAR(wheel->wheelAngle, 30.0f, 0.01f);
}

TEST_F(SteeringWheelTest, StopsAtTheLimitAndComesBackWithoutSlack) {
  press(onCircle(0.0f));
  circle(0.0f, 270.0f);  // three quarter turns: 270 asked, 200 allowed
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 200.0f);
  EXPECT_FLOAT_EQ(wheel->GetClampedValue(), 1.0f);
  circle(270.0f, 250.0f);  // 20 degrees back counter-clockwise
  EXPECT_NEAR(wheel->wheelAngle, 180.0f, 0.01f);
  // And the other way round to the port limit.
  circle(250.0f, -200.0f);
  EXPECT_FLOAT_EQ(wheel->wheelAngle, -200.0f);
  EXPECT_FLOAT_EQ(wheel->GetAngle(), -1.0f);
}

TEST_F(SteeringWheelTest, TheDeadZoneTurnsNothingAndMovesTheReference) {
  press(onCircle(0.0f));
  circle(0.0f, 45.0f);
  const float before = wheel->wheelAngle;
  // Into the dead zone, below the centre, and around it there.
  moveTo(onCircle(120.0f, 15.0f));
  moveTo(onCircle(170.0f, 10.0f));
  EXPECT_EQ(wheel->wheelAngle, before);
  EXPECT_NEAR(wheel->wheelPrevAngle, 170.0f, 0.01f);
  // The next step outside counts only from the last reference angle: 170 -> 175.
  moveTo(onCircle(175.0f));
  EXPECT_NEAR(wheel->wheelAngle, before + 5.0f, 0.01f);
}

TEST_F(SteeringWheelTest, LiftingTakesALastDragStepThenLetsGo) {
  press(onCircle(0.0f));
  circle(0.0f, 60.0f);
  lift(onCircle(70.0f));
  EXPECT_FALSE(wheel->wheelBeingHeld);
  // The release's step counted (70), then one frame of return at 200 per second.
  EXPECT_NEAR(wheel->wheelAngle, 70.0f - 200.0f * kFrame, 0.01f);
}

struct ReturnCase {
  float start;
  float dt;
  int framesToZero;
};

class SteeringWheelReturn : public SteeringWheelTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(SteeringWheelReturn, SpinsBackToCentreAndLandsExactlyOnZero) {
  const ReturnCase c = GetParam();
  wheel->wheelAngle = c.start;
  for (int i = 1; i < c.framesToZero; ++i) {
    frame(c.dt);
    ASSERT_NE(wheel->wheelAngle, 0.0f) << "frame " << i;
    EXPECT_EQ(std::signbit(wheel->wheelAngle), std::signbit(c.start)) << "overshot at frame " << i;
    EXPECT_NEAR(std::abs(wheel->wheelAngle), std::abs(c.start) - 200.0f * c.dt * float(i), 1e-3f);
  }
  frame(c.dt);
  EXPECT_EQ(wheel->wheelAngle, 0.0f);
  frame(c.dt);
  EXPECT_EQ(wheel->wheelAngle, 0.0f);  // and rests there
}

INSTANTIATE_TEST_SUITE_P(Release, SteeringWheelReturn,
                         ::testing::Values(ReturnCase{150.0f, 0.05f, 15},    // 0.75 s
                                           ReturnCase{-40.0f, 0.03f, 7},     // the last step partial
                                           ReturnCase{150.0f, 0.04f, 19}));  // 18 steps of 8, then 6 left

TEST_F(SteeringWheelTest, HeldItDoesNotSpringBack) {
  press(onCircle(0.0f));
  circle(0.0f, 90.0f);
  run(1.0f);
  EXPECT_NEAR(wheel->wheelAngle, 90.0f, 0.01f);
}

TEST_F(SteeringWheelTest, WithoutAPictureItSaysSoAndStaysInert) {
  engine::SceneObject& o = world.createObject("Broken");
  o.setActive(false);
  auto& broken = o.addComponent<SteeringWheel>();
  o.setActive(true);
  frame();
  EXPECT_FALSE(broken.rectT);
  EXPECT_EQ(logCount("SteeringWheel on \"Broken\": no UI_Element, the wheel cannot turn"), 1);
  broken.wheelAngle = 10.0f;
  frame(0.1f);
  EXPECT_EQ(broken.wheelAngle, 0.0f);  // the return still works
}

}  // namespace
}  // namespace trawler
