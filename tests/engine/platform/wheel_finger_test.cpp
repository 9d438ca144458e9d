// The keys and the stick turn the on-screen wheel through a virtual finger, seen by the wheel as pointer
// events.
#include "engine/platform/wheel_finger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/sdl_input.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_fixture.h"

using engine::EventTriggerType;
using engine::PointerEventData;
using engine::SdlInputState;
using engine::TouchPhase;
using engine::WheelFinger;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kStepDegrees = WheelFinger::kDegreesPerSecond * kDt;

struct Seen {
  EventTriggerType type;
  glm::vec2 at;
  int pointer;
};

// Degrees clockwise from straight above `centre`, in (-180, 180].
float clockwise(glm::vec2 centre, glm::vec2 p) {
  return std::atan2(p.x - centre.x, p.y - centre.y) * 180.0f / 3.14159265f;
}

// How a wheel that follows a finger reads these events: the finger's unsigned angle from straight up, its
// change added on the right half and taken away on the left, nothing within 20 pixels of the centre, the
// angle held within ±200. Its return to centre after the release is its own business.
float wheelAngleFrom(const std::vector<Seen>& seen, glm::vec2 centre) {
  auto fingerAngle = [&](glm::vec2 p) {
    const glm::vec2 d = glm::normalize(p - centre);
    return std::acos(std::clamp(d.y, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
  };
  float angle = 0.0f;
  float prev = 0.0f;
  for (const Seen& s : seen) {
    if (s.type == EventTriggerType::PointerDown) {
      prev = fingerAngle(s.at);
      continue;
    }
    if (s.type != EventTriggerType::Drag && s.type != EventTriggerType::PointerUp) continue;
    const float a = fingerAngle(s.at);
    if (glm::distance(s.at, centre) > 20.0f) angle += (s.at.x > centre.x ? 1.0f : -1.0f) * (a - prev);
    angle = std::clamp(angle, -200.0f, 200.0f);
    prev = a;
  }
  return angle;
}

SDL_Event key(Uint32 type, SDL_Scancode sc) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.keysym.scancode = sc;
  return e;
}

SDL_Event leftStick(Sint16 x) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = x;
  return e;
}

class WheelFingerTest : public ui_testing::UiFixture {
 protected:
  WheelFingerTest() { screen.setSize(1920, 1080); }

  // The HUD's wheel picture at the bottom left, 300 units square, listening as a wheel does.
  engine::SceneObject& wheel(glm::vec2 size = {300, 300}) {
    engine::SceneObject& w = picture("SteeringWheel", {200, 100}, size);
    auto& trigger = w.addComponent<engine::EventTrigger>();
    for (EventTriggerType t :
         {EventTriggerType::PointerDown, EventTriggerType::Drag, EventTriggerType::PointerUp})
      trigger.add(t, [this, t](const PointerEventData& d) { seen.push_back({t, d.position, d.pointerId}); });
    frame();
    return w;
  }
  void send(const SDL_Event& e) { engine::handleSdlEvent(e, state, input, world, screen); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      engine::updateSdlInput(state, input, world, kDt);
      frame();
    }
  }
  std::vector<Seen> of(EventTriggerType type) const {
    std::vector<Seen> out;
    for (const Seen& s : seen)
      if (s.type == type) out.push_back(s);
    return out;
  }

  SdlInputState state;
  std::vector<Seen> seen;
  const glm::vec2 centre{350.0f, 250.0f};
};

TEST_F(WheelFingerTest, HoldingDPressesAboveTheCentreCirclesClockwiseAndLiftsOnRelease) {
  wheel();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
  steps(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].type, EventTriggerType::PointerDown);
  EXPECT_EQ(seen[0].pointer, WheelFinger::kPointerId);
  EXPECT_NEAR(seen[0].at.x, centre.x, 1e-3f);
  EXPECT_NEAR(seen[0].at.y, centre.y + 105.0f, 1e-3f);  // 0.35 of the wheel's side above its centre

  steps(30);
  const std::vector<Seen> drags = of(EventTriggerType::Drag);
  ASSERT_GE(drags.size(), 25u);
  for (std::size_t i = 0; i < drags.size(); ++i) {
    EXPECT_NEAR(glm::distance(drags[i].at, centre), 105.0f, 0.01f);  // well outside the wheel's dead zone
    if (i == 0) continue;
    EXPECT_NEAR(clockwise(centre, drags[i].at) - clockwise(centre, drags[i - 1].at), kStepDegrees, 1e-2f);
  }
  const float last = clockwise(centre, drags.back().at);
  EXPECT_NEAR(last, 30 * kStepDegrees, 1e-2f);
  EXPECT_TRUE(of(EventTriggerType::PointerUp).empty());

  send(key(SDL_KEYUP, SDL_SCANCODE_D));
  steps(1);
  ASSERT_EQ(of(EventTriggerType::PointerUp).size(), 1u);
  EXPECT_NEAR(clockwise(centre, of(EventTriggerType::PointerUp)[0].at), last, 1e-2f);
  steps(1);
  EXPECT_EQ(input.touchCount(), 0);
}

struct KeyCase {
  SDL_Scancode key;
  float direction;
};

TEST_F(WheelFingerTest, EachSteeringKeyTurnsItsWay) {
  wheel();
  for (KeyCase c : {KeyCase{SDL_SCANCODE_D, 1.0f}, KeyCase{SDL_SCANCODE_RIGHT, 1.0f},
                    KeyCase{SDL_SCANCODE_A, -1.0f}, KeyCase{SDL_SCANCODE_LEFT, -1.0f}}) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    seen.clear();
    send(key(SDL_KEYDOWN, c.key));
    steps(31);
    send(key(SDL_KEYUP, c.key));
    steps(2);
    EXPECT_NEAR(wheelAngleFrom(seen, centre), c.direction * 30 * kStepDegrees, 0.1f);
    EXPECT_EQ(input.touchCount(), 0);
  }
}

TEST_F(WheelFingerTest, HeldLongTheWheelMeetsItsOwnLimit) {
  wheel();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  steps(120);  // 480 degrees of finger travel, past the bottom of the wheel and round again
  send(key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
  steps(1);
  EXPECT_FLOAT_EQ(wheelAngleFrom(seen, centre), 200.0f);
}

TEST_F(WheelFingerTest, ReversingTurnsBackAtOnceWithoutLifting) {
  wheel();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
  steps(21);
  send(key(SDL_KEYUP, SDL_SCANCODE_D));
  send(key(SDL_KEYDOWN, SDL_SCANCODE_A));
  steps(10);
  EXPECT_TRUE(of(EventTriggerType::PointerUp).empty());
  EXPECT_EQ(of(EventTriggerType::PointerDown).size(), 1u);
  EXPECT_NEAR(wheelAngleFrom(seen, centre), 10 * kStepDegrees, 0.1f);
  // Both ways at once is no steering: the finger lifts.
  send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
  steps(1);
  EXPECT_EQ(of(EventTriggerType::PointerUp).size(), 1u);
}

TEST_F(WheelFingerTest, TheLeftStickTurnsAtARateThatFollowsIt) {
  wheel();
  send(leftStick(-4000));  // inside the dead zone
  steps(5);
  EXPECT_TRUE(seen.empty());
  send(leftStick(static_cast<Sint16>(std::lround(0.625f * 32767))));  // half of the travel past the dead zone
  steps(41);
  EXPECT_NEAR(wheelAngleFrom(seen, centre), 40 * kStepDegrees / 2.0f, 0.1f);
  send(leftStick(0));
  steps(1);
  EXPECT_EQ(of(EventTriggerType::PointerUp).size(), 1u);
}

TEST_F(WheelFingerTest, NoWheelOnTheScreenNoFinger) {
  send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
  steps(10);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(state.wheel.down());
  // The wheel appears (the level has loaded) while the key is still held.
  wheel();
  steps(1);
  EXPECT_EQ(of(EventTriggerType::PointerDown).size(), 1u);
}

TEST_F(WheelFingerTest, AWheelThatGoesAwayUnderTheFingerCancelsIt) {
  engine::SceneObject& w = wheel();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
  steps(5);
  w.setActive(false);
  steps(1);
  EXPECT_FALSE(state.wheel.down());
  const engine::Touch* t = input.touches().empty() ? nullptr : &input.touches().front();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Canceled);
  w.setActive(true);
  steps(2);
  EXPECT_TRUE(state.wheel.down());
  EXPECT_EQ(of(EventTriggerType::PointerDown).size(), 2u);
}

TEST_F(WheelFingerTest, LosingFocusLetsGoOfTheWheelForGood) {
  wheel();
  send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
  steps(5);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(focus);
  steps(1);
  EXPECT_EQ(input.touches().front().phase, TouchPhase::Canceled);
  steps(5);  // the key's release went to another window: the finger does not come back
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(of(EventTriggerType::PointerDown).size(), 1u);
}

TEST_F(WheelFingerTest, OnASmallWheelTheFingerStaysOutOfTheDeadZone) {
  wheel({60, 60});
  const glm::vec2 c{230.0f, 130.0f};
  send(key(SDL_KEYDOWN, SDL_SCANCODE_D));
  steps(1);
  ASSERT_EQ(seen.size(), 1u);  // pressed inside the picture, or the wheel would never hear of it
  EXPECT_NEAR(seen[0].at.y - c.y, 27.0f, 1e-3f);
  EXPECT_FLOAT_EQ(state.wheel.radius(), WheelFinger::kMinRadius);
  steps(21);
  for (const Seen& d : of(EventTriggerType::Drag))
    EXPECT_NEAR(glm::distance(d.at, c), WheelFinger::kMinRadius, 0.01f);
  send(key(SDL_KEYUP, SDL_SCANCODE_D));
  steps(1);
  EXPECT_NEAR(wheelAngleFrom(seen, c), 21 * kStepDegrees, 0.1f);
}

}  // namespace
