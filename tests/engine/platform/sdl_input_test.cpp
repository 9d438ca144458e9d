// SDL events made by hand (no SDL_Init needed) through the device handler into the engine's input.
#include "engine/platform/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_fixture.h"
#include "tests/support/log_capture.h"

using engine::Key;
using engine::MouseButton;
using engine::SdlInputState;
using engine::TouchPhase;

namespace {

// SDL_Event is a union, and each of its members begins with the type, so both assignments write
// the same place. Clearing the whole event first leaves the fields not named here at zero.
SDL_Event key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Coordinates are in window units counted from the top left. A which of 0 stands for an ordinary
// mouse; SDL_TOUCH_MOUSEID marks events SDL made out of touches.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// Finger positions are fractions of the window from 0 to 1, counted from the top left. The default
// device is an ordinary touch device, not SDL_MOUSE_TOUCHID.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The two data fields carry the new width and height for a size change and stay 0 for the other
// events.
SDL_Event window(Uint8 event, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}

// Carries the same controller id as the button events below. The tests that send these plug in no
// controller, so the handler has to take the event without an open device.
SDL_Event axis(SDL_GameControllerAxis a, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 3;
  e.caxis.axis = static_cast<Uint8>(a);
  e.caxis.value = value;
  return e;
}

SDL_Event button(Uint32 type, SDL_GameControllerButton b) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.type = type;
  e.cbutton.which = 3;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}

// A 1280 × 720 window over a canvas, the device state, and one engine frame at a time.
class SdlInputTest : public ui_testing::UiFixture {
 protected:
  SdlInputTest() { screen.setSize(1280, 720); }
  // Passes on the handler's verdict: true when the event was taken as input, false when it is left
  // to the window. Window events give false even when the handler acts on them.
  bool send(const SDL_Event& e) { return engine::handleSdlEvent(e, state, input, world, screen); }
  // As the window's loop runs it: events, the devices' frame step, then the engine's frame.
  void step() {
    engine::updateSdlInput(state, input, world, 1.0f / 60.0f);
    frame();
  }
  // Finds a touch by its id, since a position in the list says nothing about which finger it is.
  // Gives null when no touch has the id.
  const engine::Touch* touch(int id) {
    for (const engine::Touch& t : input.touches())
      if (t.id == id) return &t;
    return nullptr;
  }
  engine::SceneObject& namedButton(const std::string& name, glm::vec2 at) {
    engine::SceneObject& o = picture(name, at, {100, 60});
    // The name is captured by copy because the listener runs long after the reference passed in
    // here may be gone.
    o.addComponent<engine::Button>().onClick.addListener([this, name] { clicks.push_back(name); });
    return o;
  }

  SdlInputState state;
  testing_support::LogCapture captured;
  // Must stay after captured, which it refers into.
  std::vector<std::string>& logged = captured.lines;
  std::vector<std::string> clicks;
};

TEST_F(SdlInputTest, TheLeftMouseButtonIsPointerZeroWithYUp) {
  EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20)));
  step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).id, 0);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  // The window counts y from the top and the input from the bottom: x is 100 + 0.5 and y is 720 -
  // 20.5 = 699.5.
  EXPECT_EQ(input.touch(0).position,
            glm::vec2(100.5f, 699.5f));  // the pixel's centre, counted from the bottom
  EXPECT_TRUE(input.mouseButtonHeld(MouseButton::Left));

  send(mouseMotion(300, 700));
  step();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.touch(0).position, glm::vec2(300.5f, 19.5f));

  send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 700));
  step();
  // The release stays visible as Ended for one frame, and the touch is gone only after the next
  // step.
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  step();
  EXPECT_EQ(input.touchCount(), 0);

  // Moving with no button held only moves the pointer.
  send(mouseMotion(640, 360));
  step();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(640.5f, 359.5f));
}

TEST_F(SdlInputTest, OtherMouseButtonsAreButtonsOnly) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
  step();
  // The press is seen as a button, yet no touch is made, because only the left button acts as a
  // pointer on the screen.
  EXPECT_TRUE(input.mouseButtonWentDown(MouseButton::Right));
  EXPECT_EQ(input.touchCount(), 0);
  send(mouseMotion(50, 50));  // no drag without the left button
  step();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, MouseCoordinatesScaleToTheDrawableOnADenseScreen) {
  state.windowSize = {640.0f, 360.0f};  // the window in points, drawn at 1280 × 720 pixels
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 90));
  step();
  // The scale is 1280 / 640 = 2 and applies to the pixel's centre: x is 320.5 × 2 = 641 and y is
  // 720 - 90.5 × 2 = 539.
  EXPECT_EQ(input.touch(0).position, glm::vec2(641.0f, 539.0f));
  // A resize keeps the window's size in step.
  EXPECT_FALSE(send(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720)));
  EXPECT_EQ(state.windowSize, glm::vec2(1280.0f, 720.0f));
}

TEST_F(SdlInputTest, SdlsCopiesOfFingersAsMouseAndOfTheMouseAsFingersAreNotFedTwice) {
  // SDL can report one action twice, as a finger and as a mouse. The copies return true, so they
  // are used up, but nothing of them reaches the input.
  EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100, SDL_TOUCH_MOUSEID)));
  EXPECT_TRUE(send(mouseMotion(120, 100, SDL_TOUCH_MOUSEID)));
  EXPECT_TRUE(send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
  step();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.mouseButtonHeld(MouseButton::Left));
}

TEST_F(SdlInputTest, FingersAreTouchesWithSmallIdsOfTheirOwnInPixels) {
  // SDL's finger ids can be any number, so the handler maps them to small ids of its own. These
  // start at 1, as 0 belongs to the mouse.
  send(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
  send(finger(SDL_FINGERDOWN, 1002, 0.75f, 1.0f));
  step();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).id, 1);
  // The fractions scale to the screen and y is turned over: 0.25 × 1280 = 320 and 720 - 0.25 × 720
  // = 540. Unlike for the mouse, no half pixel is added.
  EXPECT_EQ(input.touch(0).position, glm::vec2(320.0f, 540.0f));
  EXPECT_EQ(input.touch(1).id, 2);
  EXPECT_EQ(input.touch(1).position, glm::vec2(960.0f, 0.0f));

  send(finger(SDL_FINGERMOTION, 1002, 0.5f, 0.5f));
  send(finger(SDL_FINGERUP, 1001, 0.25f, 0.25f));
  step();
  EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(touch(2)->position, glm::vec2(640.0f, 360.0f));
  // Lets the ended touch leave the list before a new finger takes over its id.
  step();
  // A new finger takes the free id; a finger SDL never said was down is ignored.
  send(finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f));
  send(finger(SDL_FINGERMOTION, 4242, 0.9f, 0.9f));
  send(finger(SDL_FINGERUP, 4243, 0.9f, 0.9f));
  step();
  // These are the finger still held under id 2 and the new one. The two unknown fingers have added
  // nothing.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_NE(touch(1), nullptr);
  EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, FingerIdsSkipTheVirtualFingers) {
  std::vector<int> ids;
  for (SDL_FingerID f = 0; f < 9; ++f) send(finger(SDL_FINGERDOWN, 500 + f, 0.5f, 0.5f));
  for (const auto& [key, id] : state.fingers) ids.push_back(id);
  // The ids 8 and 9 are passed over, so nine fingers reach up to 11. Handing them out would let a
  // real finger collide with a pointer that the engine makes itself.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 10, 11}));
}

TEST_F(SdlInputTest, WAndSAndTheUpAndDownArrowsDriveTheThrottle) {
  const std::pair<SDL_Scancode, float> cases[] = {
      {SDL_SCANCODE_W, 1.0f}, {SDL_SCANCODE_UP, 1.0f}, {SDL_SCANCODE_S, -1.0f}, {SDL_SCANCODE_DOWN, -1.0f}};
  for (auto [sc, expected] : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(sc));
    EXPECT_TRUE(send(key(SDL_KEYDOWN, sc)));
    step();
    // One step is enough to reach the full value, and one step after the release the axis is back
    // at 0, with no ramp in between.
    EXPECT_FLOAT_EQ(input.axis("Vertical"), expected);
    send(key(SDL_KEYUP, sc));
    step();
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.0f);
  }
}

TEST_F(SdlInputTest, KeysAreFedOnceAndRepeatsChangeNothing) {
  send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  step();
  EXPECT_TRUE(input.keyWentDown(Key::W));
  // A repeat is still taken, so it does not fall through to the window, but it makes no second
  // press: the key stays held without going down again.
  EXPECT_TRUE(send(key(SDL_KEYDOWN, SDL_SCANCODE_W, true)));
  step();
  EXPECT_FALSE(input.keyWentDown(Key::W));
  EXPECT_TRUE(input.keyHeld(Key::W));
  // Keys the game has no use for are left to the window (F11 is its full-screen key).
  EXPECT_FALSE(send(key(SDL_KEYDOWN, SDL_SCANCODE_F11)));
  EXPECT_FALSE(send(key(SDL_KEYDOWN, SDL_SCANCODE_KP_5)));
}

TEST_F(SdlInputTest, EscapeIsTheDeviceBackKey) {
  send(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  step();
  EXPECT_TRUE(input.backKeyWentDown());
  send(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  step();
  EXPECT_TRUE(input.backKeyWentUp());
  // The press and the release each show for one frame, so one more step must clear them.
  step();
  EXPECT_FALSE(input.backKeyWentDown());
}

// Pairs an event from a key or a controller with the name of the button it should click.
struct TapCase {
  const char* what;
  SDL_Event event;
  const char* button;
};

TEST_F(SdlInputTest, KeysAndControllerButtonsTapTheHudButtonsAsAFingerWould) {
  // The positions are in canvas units, not window pixels, which is why x = 1700 fits over a window
  // 1280 wide.
  namedButton("CameraView", {1700, 950});
  namedButton("Horn", {1500, 100});
  namedButton("CollectFish_Btn", {1300, 100});
  const TapCase cases[] = {
      {"C", key(SDL_KEYDOWN, SDL_SCANCODE_C), "CameraView"},
      {"H", key(SDL_KEYDOWN, SDL_SCANCODE_H), "Horn"},
      {"Space", key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), "CollectFish_Btn"},
      {"A", button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), "CollectFish_Btn"},
      {"B", button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), "Horn"},
      {"Y", button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y), "Horn"},
      {"X", button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X), "CameraView"},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    EXPECT_TRUE(send(c.event));
    step();
    // The tap goes through a pointer of its own with a fixed id, so it takes the same path as a
    // finger and follows the button wherever it is placed.
    EXPECT_EQ(touch(SdlInputState::kTapPointerId)->phase, TouchPhase::Began);
    step();
    step();
    // Three steps carry the tap from its press through the click to its removal. Exactly one click
    // must be left, and no touch that could disturb the next row.
    EXPECT_EQ(clicks, std::vector<std::string>{c.button});
    EXPECT_EQ(input.touchCount(), 0);
  }
  // Releases and the other buttons tap nothing.
  clicks.clear();
  // A tap is complete after its press event alone, so a release that tapped as well would click
  // each button twice.
  send(key(SDL_KEYUP, SDL_SCANCODE_C));
  send(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X));
  send(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
  step();
  step();
  EXPECT_TRUE(clicks.empty());
}

// The level pauses and resumes on these keys itself: a tap on its pause button could not close the panel
// that then covers it.
TEST_F(SdlInputTest, PAndPauseAreKeysAndStartIsThePauseKey) {
  // The button is there so that a tap sent by mistake would land on it and show up in the clicks.
  namedButton("Pause", {1700, 950});
  struct Case {
    const char* what;
    SDL_Event event;
    Key key;
  };
  const Case cases[] = {
      {"P", key(SDL_KEYDOWN, SDL_SCANCODE_P), Key::P},
      {"Pause", key(SDL_KEYDOWN, SDL_SCANCODE_PAUSE), Key::Pause},
      {"Start", button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), Key::Pause},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    EXPECT_TRUE(send(c.event));
    step();
    EXPECT_TRUE(input.keyWentDown(c.key));
    EXPECT_EQ(input.touchCount(), 0);
    step();
    EXPECT_TRUE(clicks.empty());
    // No release event is sent, so the key has to be let go here. Otherwise the Start row would
    // find Key::Pause still held from the row before and see no new press.
    input.releaseAll();
    step();
  }
}

TEST_F(SdlInputTest, ATapOnAButtonThatIsNotOnTheScreenDoesNothing) {
  // The object still exists but is inactive, so the key must not begin a touch at all, rather than
  // begin one that hits nothing.
  engine::SceneObject& horn = namedButton("Horn", {1700, 950});
  horn.setActive(false);
  send(key(SDL_KEYDOWN, SDL_SCANCODE_H));
  step();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(SdlInputTest, TheControllersBackButtonIsTheDeviceBackKey) {
  send(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK));
  step();
  EXPECT_TRUE(input.backKeyWentDown());
}

TEST_F(SdlInputTest, F12AsksForAScreenshot) {
  int shots = 0;
  send(key(SDL_KEYDOWN, SDL_SCANCODE_F12));  // nobody to take it: said once, nothing breaks
  EXPECT_EQ(logged.size(), 1u);
  // From here on there is a taker. Of the next three events only the first press counts: the
  // repeat and the release must not take further shots.
  state.onScreenshot = [&] { ++shots; };
  EXPECT_TRUE(send(key(SDL_KEYDOWN, SDL_SCANCODE_F12)));
  send(key(SDL_KEYDOWN, SDL_SCANCODE_F12, true));
  send(key(SDL_KEYUP, SDL_SCANCODE_F12));
  EXPECT_EQ(shots, 1);
}

// The axis values are sent in their order, so a later value for the same axis replaces the earlier
// one, as the ReleasedAgain case needs.
struct ThrottleCase {
  const char* name;
  std::vector<std::pair<SDL_GameControllerAxis, Sint16>> axes;
  float expected;
};

// Adds the case parameter to the fixture, so each case starts with fresh input and device state.
class ControllerThrottle : public SdlInputTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(ControllerThrottle, TriggersAndTheRightStickFeedTheControllerSource) {
  // No step follows: the throttle has to be up to date as soon as the event is handled.
  for (auto [a, v] : GetParam().axes) EXPECT_TRUE(send(axis(a, v)));
  // Reads the controller's own share first and then the whole axis. The two agree here because
  // nothing else drives the axis.
  EXPECT_NEAR(input.axes().sourceValue("Vertical", SdlInputState::kControllerSource), GetParam().expected,
              1e-3f);
  EXPECT_NEAR(input.axis("Vertical"), GetParam().expected, 1e-3f);
}

// A trigger at 18022 giving 0.5 puts the edge of its dead zone near 3277: (18022 - 3277) / (32767
// - 3277) = 14745 / 29490. The stick's zone is wider, since 6000 still counts as resting. SDL
// gives a stick pushed away a negative y, so its sign is turned. The left trigger subtracts, 1 -
// 0.5 = 0.5, and trigger plus stick, 1 + 1, is limited to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerThrottle,
    ::testing::Values(
        ThrottleCase{"RightTriggerFull", {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767}}, 1.0f},
        ThrottleCase{"LeftTriggerFull", {{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767}}, -1.0f},
        ThrottleCase{"TriggerInItsDeadZone", {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 3000}}, 0.0f},
        // Past the dead zone the travel is rescaled: halfway between its edge and the end is one half.
        ThrottleCase{"TriggerHalfOfItsTravel", {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 18022}}, 0.5f},
        ThrottleCase{"BothTriggers",
                     {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767}, {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 18022}},
                     0.5f},
        ThrottleCase{"RightStickPushedAway", {{SDL_CONTROLLER_AXIS_RIGHTY, -32768}}, 1.0f},
        ThrottleCase{"RightStickPulledBack", {{SDL_CONTROLLER_AXIS_RIGHTY, 32767}}, -1.0f},
        ThrottleCase{"RightStickResting", {{SDL_CONTROLLER_AXIS_RIGHTY, -6000}}, 0.0f},
        ThrottleCase{"TriggerAndStickAddUpToTheLimit",
                     {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767}, {SDL_CONTROLLER_AXIS_RIGHTY, -32768}},
                     1.0f},
        ThrottleCase{"LeftStickIsNotThrottle", {{SDL_CONTROLLER_AXIS_LEFTY, -32768}}, 0.0f},
        ThrottleCase{"ReleasedAgain",
                     {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0}},
                     0.0f}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(SdlInputTest, TheControllerAndTheKeyboardThrottleAddUp) {
  send(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 18022));
  send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  step();
  // W gives 1 and the half-pulled left trigger -0.5. The sources are added, so neither replaces
  // the other.
  EXPECT_NEAR(input.axis("Vertical"), 0.5f, 1e-3f);
}

// The real path through SDL: a virtual controller is plugged in, used and unplugged.
TEST_F(SdlInputTest, AControllerIsOpenedWhenPluggedInAndLetGoOfWhenUnplugged) {
  std::string why;
  // A machine where the controller support cannot start, or that has no virtual devices, skips the
  // test instead of failing it.
  if (!state.startControllers(&why)) GTEST_SKIP() << why;
  // Sized by SDL's own controller enums so that every standard axis and button exists; the last
  // argument asks for no hats. The result is a device index, negative on failure.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  if (device < 0) GTEST_SKIP() << "no virtual controllers: " << SDL_GetError();
  // SDL turns changes of the virtual device into events only when it is updated, so each change
  // below needs a pump before its effect can be checked.
  auto pump = [&] {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) send(e);
  };
  pump();
  ASSERT_EQ(state.controllers.size(), 1u);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("game controller connected"), std::string::npos) << logged[0];

  // The joystick belongs to the opened controller, so it is only borrowed here and must not be
  // closed.
  SDL_Joystick* stick = SDL_GameControllerGetJoystick(state.controllers.begin()->second);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  pump();
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f);

  // The trigger is still fully pulled at this moment and no event brings it back to 0, so removing
  // the controller has to clear its share of the throttle.
  SDL_JoystickDetachVirtual(device);
  pump();
  EXPECT_TRUE(state.controllers.empty());
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.0f);  // nothing stays held by a controller that is gone
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfEverythingHeld) {
  // Holds one thing of each kind: the mouse, a finger, a key and a trigger. SDL may send no
  // release for them once another window has the focus.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  send(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
  step();
  // The mouse pointer and the finger. The key and the trigger are not touches.
  ASSERT_EQ(input.touchCount(), 2);

  EXPECT_FALSE(send(window(SDL_WINDOWEVENT_FOCUS_LOST)));
  step();
  // Canceled differs from Ended, so the game can tell a touch that was taken away from one the
  // player lifted.
  for (const engine::Touch& t : input.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_FALSE(input.keyHeld(Key::W));
  // Both throttle sources must be cleared. W and the full left trigger also add up to 0 while
  // held, so the key check above is what shows that W was let go.
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.0f);
  step();
  EXPECT_EQ(input.touchCount(), 0);

  // The mouse's release after focus comes back lifts nothing; a new press works as ever.
  send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100));
  step();
  EXPECT_EQ(input.touchCount(), 0);
  send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  step();
  EXPECT_EQ(input.touchCount(), 1);
}

}  // namespace
