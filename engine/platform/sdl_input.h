#pragma once
// The window's devices into the engine's Input: SDL events in, pointers, keys, the back key and axes out.
// The window's event pump calls handleSdlEvent() with every event (from a handler registered on the window)
// and updateSdlInput() once a frame, both before the engine's frame, whose first step turns what was fed into
// the frame's input.
//
//   mouse         the left button is pointer 0 (a mouse does whatever a finger does); every button is also
//                 a mouse button; moving without the left button only moves the pointer
//   touch screen  each finger is a pointer with a small id of its own (1, 2, ...), positions in pixels
//   keyboard      every key the engine names is fed as a key; W/S and the up/down arrows drive "Vertical"
//                 through the input's keyboard source; A/D and the left/right arrows turn the on-screen
//                 wheel with a virtual finger (WheelFinger); Escape is the device back key; H, Space and C
//                 tap the horn, collect and camera-view buttons; P and Pause are fed as keys (the level
//                 pauses and resumes on them); F12 asks for a screenshot
//   controller    the left stick turns the wheel like the keys, at a rate that follows the stick; the
//                 triggers (right ahead, left astern) and the right stick feed "Vertical" as the source
//                 "controller"; A collects, B or Y sounds the horn, X steps the camera view, Start is
//                 the Pause key, Back is the back key
//   focus lost    everything held is let go (Input::releaseAll)
//
// Screen positions follow the engine: pixels, origin bottom left (SDL's y runs down).
#include <SDL.h>

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/wheel_finger.h"

namespace engine {

class Input;
class World;
class Screen;

// The UI elements the keys and controller buttons tap, by name.
struct SdlButtonNames {
  std::string horn = "Horn";
  std::string view = "CameraView";
  std::string collect = "CollectFish_Btn";
};

// What the device side remembers between events. One per window; it closes the controllers it opened.
struct SdlInputState {
  // Touch id of the taps that keys and controller buttons make on buttons.
  static constexpr int kTapPointerId = 8;
  static constexpr std::string_view kControllerSource = "controller";
  // Stick and trigger travel that counts as rest; the rest of the travel is rescaled to 0..1.
  static constexpr float kStickDeadZone = 0.25f;
  static constexpr float kTriggerDeadZone = 0.1f;

  SdlInputState() = default;
  // Closes the controllers it opened; destroy it before the window (SDL must still be up).
  ~SdlInputState();
  SdlInputState(const SdlInputState&) = delete;
  SdlInputState& operator=(const SdlInputState&) = delete;

  // Starts SDL's game-controller support (the window starts only video); controllers already plugged in
  // then arrive as events like those plugged in later. False with the reason when SDL refuses: the game
  // is played without one.
  bool startControllers(std::string* error);

  SdlButtonNames buttons;
  WheelFinger wheel;
  // Asked when F12 is pressed (the renderer writes the frame); without one the key logs that it cannot.
  std::function<void()> onScreenshot;
  // The window's size in SDL's window coordinates, which mouse events use; the pump sets it when it opens
  // the window and resize events keep it. Zero: the same as the screen's pixels.
  glm::vec2 windowSize{0.0f};

  // The steering the keys and the stick ask for, -1 (port) .. 1 (starboard).
  float steering() const;
  // The controller's throttle, -1 .. 1.
  float throttle() const;

  // --- what the events have left (read by the functions below; tests may look) ------------------------
  bool mouseLeftDown = false;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
  bool steerKeys[4] = {false, false, false, false};  // A, Left (port); D, Right (starboard)
  float stickSteer = 0.0f;
  float triggerAhead = 0.0f;
  float triggerAstern = 0.0f;
  float stickThrottle = 0.0f;
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  bool controllersStarted = false;
};

// Feeds one event. True when it was input and has been used; false for what the pump handles itself
// (window events are only looked at for focus and size, and return false; so do keys the game has no use
// for).
bool handleSdlEvent(const SDL_Event& event, SdlInputState& state, Input& input, World& world,
                    const Screen& screen);

// Once a frame, after the frame's events: moves the wheel's virtual finger by the frame's real length.
void updateSdlInput(SdlInputState& state, Input& input, World& world, float unscaledDelta);

}  // namespace engine
