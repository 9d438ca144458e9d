/*
 * Turns SDL events into calls on Input and keeps in SdlInputState what has to outlast a single
 * event. handleSdlEvent picks a handler by event type; pointers, keys and the controller's
 * throttle are fed at once, while steering is only stored until updateSdlInput passes it to the
 * wheel's virtual finger. Keys and controller buttons reach on-screen buttons through tap. Mouse,
 * fingers, taps and the wheel share one set of pointer ids, so these must stay distinct.
 */
#include "engine/platform/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/platform/sdl_keymap.h"
#include "engine/ui/ui_lookup.h"

namespace engine {
namespace {

constexpr std::string_view kThrottleAxis = "Vertical";

// A stick or trigger reading past its dead zone, rescaled so the first step out of it is small.
float shaped(float raw, float deadZone) {
  // With a dead zone of 0.25, a raw 0.25 gives 0 and a raw 0.625 gives (0.625 - 0.25) / 0.75 =
  // 0.5; the sign is put back at the end. The dead zone must be below 1, or the division fails.
  const float magnitude = std::abs(raw);
  if (magnitude <= deadZone) return 0.0f;
  const float v = std::min((magnitude - deadZone) / (1.0f - deadZone), 1.0f);
  return raw < 0.0f ? -v : v;
}

float stickValue(Sint16 value) {
  // Sint16 reaches -32768, which divides to slightly less than -1; the clamp trims that.
  return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

// A mouse position in window coordinates (y down, whole pixels) to the screen's pixels (y up), at the
// pixel's centre; the window and the drawable can differ in size (high-density displays).
glm::vec2 mouseToScreen(const SdlInputState& s, const Screen& screen, int x, int y) {
  const glm::vec2 pixels = screen.size();
  const glm::vec2 window = (s.windowSize.x > 0.0f && s.windowSize.y > 0.0f) ? s.windowSize : pixels;
  // An 800x600 window on a 1600x1200 screen gives k = 2, so the mouse at (0, 0) lands at (1,
  // 1199). The fallback above makes k 1 while no window size is known.
  const glm::vec2 k = pixels / window;
  return {(static_cast<float>(x) + 0.5f) * k.x, pixels.y - (static_cast<float>(y) + 0.5f) * k.y};
}

// A finger's position, 0..1 across the window from its top left.
glm::vec2 fingerToScreen(const Screen& screen, float x, float y) {
  // Fingers arrive as fractions, so the window's size is not needed; y = 0 at the top becomes the
  // full screen height.
  return {x * static_cast<float>(screen.width()), (1.0f - y) * static_cast<float>(screen.height())};
}

// A button without a match, such as a side button, makes mouseButtonEvent report the event as
// unused.
std::optional<MouseButton> mouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// A tap as a finger makes it, at the centre of the named button, so it goes through the event system and
// hits whatever is on top there. Nothing when the button is not on the screen.
void tap(World& world, Input& input, const std::string& name) {
  SceneObject* element = findUiElement(world, name);
  if (!element) return;
  std::optional<glm::vec2> at = uiCentre(*element);
  if (!at) return;
  // Down and up are fed together at one point, so nothing has to remember to end this touch.
  input.pointerDown(SdlInputState::kTapPointerId, at->x, at->y);
  input.pointerUp(SdlInputState::kTapPointerId, at->x, at->y);
}

// Gives the smallest id from 1 up that no listed finger holds, stepping over the ids of the taps
// and the wheel so a real finger cannot take over their pointers. Ids of lifted fingers are handed
// out again.
int freeFingerId(const SdlInputState& s) {
  for (int id = 1;; ++id) {
    if (id == SdlInputState::kTapPointerId || id == WheelFinger::kPointerId) continue;
    bool used = false;
    for (const auto& [key, taken] : s.fingers) used = used || taken == id;
    if (!used) return id;
  }
}

// Has to follow each change to the trigger and throttle stick fields, since Input is given only
// their combined value.
void feedThrottle(SdlInputState& s, Input& input) {
  input.setAxisSource(kThrottleAxis, SdlInputState::kControllerSource, s.throttle());
}

// These fields are shared by all open controllers, so clearing them for one also clears what
// another is holding until its next axis event.
void clearController(SdlInputState& s, Input& input) {
  s.stickSteer = s.triggerAhead = s.triggerAstern = s.stickThrottle = 0.0f;
  feedThrottle(s, input);
}

void focusLost(SdlInputState& s, Input& input) {
  input.releaseAll();  // cancels every touch, the wheel's virtual finger included
  s.wheel.forget();
  // Left set, this would let a later button release feed pointerUp for a touch that releaseAll has
  // already cancelled.
  s.mouseLeftDown = false;
  // A finger still on the glass is unknown from here on: its motion and lift are ignored until it
  // touches again.
  s.fingers.clear();
  // The release of a key may go to another window, and a key still marked as held would go on
  // turning the wheel.
  std::fill(std::begin(s.steerKeys), std::end(s.steerKeys), false);
  // No controller events arrive while the window is in the background: a held stick would stay held.
  clearController(s, input);
}

bool windowEvent(const SDL_WindowEvent& w, SdlInputState& s, Input& input) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focusLost(s, input);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      // A size without area is ignored, which keeps the last usable scale for mouse positions.
      if (w.data1 > 0 && w.data2 > 0)
        s.windowSize = {static_cast<float>(w.data1), static_cast<float>(w.data2)};
      break;
    default:
      break;
  }
  return false;  // the pump has its own use for window events
}

// The index is the key's slot in steerKeys, and steering() relies on this order: 0 and 1 steer to
// port, 2 and 3 to starboard. With a slot for each key, letting go of A while Left is still held
// keeps steering to port.
int steerKeyIndex(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_A:
      return 0;
    case SDL_SCANCODE_LEFT:
      return 1;
    case SDL_SCANCODE_D:
      return 2;
    case SDL_SCANCODE_RIGHT:
      return 3;
    default:
      return -1;
  }
}

bool keyEvent(const SDL_KeyboardEvent& k, SdlInputState& s, Input& input, World& world) {
  const SDL_Scancode sc = k.keysym.scancode;
  const bool down = k.type == SDL_KEYDOWN;
  const std::optional<Key> key = keyFromScancode(sc);
  // F12 has no engine key but is let through, because the switch below handles it.
  if (!key && sc != SDL_SCANCODE_F12) return false;
  if (k.repeat) return true;  // a held key's repeats change nothing
  if (key) {
    if (down)
      input.keyDown(*key);
    else
      input.keyUp(*key);
  }
  // Runs for presses and releases alike, so it must stay ahead of the return for releases;
  // otherwise a key once pressed would steer on.
  if (int i = steerKeyIndex(sc); i >= 0) s.steerKeys[i] = down;
  if (!down) return true;
  // These actions come on top of the key fed above: Escape, for one, arrives both as a key and as
  // the back key.
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
      input.backKey();
      break;
    case SDL_SCANCODE_H:
      tap(world, input, s.buttons.horn);
      break;
    case SDL_SCANCODE_C:
      tap(world, input, s.buttons.view);
      break;
    case SDL_SCANCODE_SPACE:
      tap(world, input, s.buttons.collect);
      break;
    case SDL_SCANCODE_F12:
      if (s.onScreenshot)
        s.onScreenshot();
      else
        log("input: F12 pressed, but this run has nothing that takes screenshots");
      break;
    default:
      break;
  }
  return true;
}

bool mouseButtonEvent(const SDL_MouseButtonEvent& b, SdlInputState& s, Input& input, const Screen& screen) {
  if (b.which == SDL_TOUCH_MOUSEID) return true;  // SDL's copy of a finger: the finger itself is fed
  const std::optional<MouseButton> button = mouseButton(b.button);
  if (!button) return false;
  const bool down = b.type == SDL_MOUSEBUTTONDOWN;
  if (down)
    input.mouseButtonDown(*button);
  else
    input.mouseButtonUp(*button);
  if (*button == MouseButton::Left) {
    const glm::vec2 p = mouseToScreen(s, screen, b.x, b.y);
    if (down) {
      input.pointerDown(0, p.x, p.y);
    } else if (s.mouseLeftDown) {
      // A release whose press was not seen, or was cancelled by a loss of focus, ends no pointer.
      input.pointerUp(0, p.x, p.y);
    }
    s.mouseLeftDown = down;
  }
  return true;
}

bool mouseMotionEvent(const SDL_MouseMotionEvent& m, SdlInputState& s, Input& input, const Screen& screen) {
  if (m.which == SDL_TOUCH_MOUSEID) return true;
  const glm::vec2 p = mouseToScreen(s, screen, m.x, m.y);
  if (s.mouseLeftDown)
    input.pointerMove(0, p.x, p.y);
  else
    input.mouseMove(p.x, p.y);
  return true;
}

bool fingerEvent(const SDL_TouchFingerEvent& f, SdlInputState& s, Input& input, const Screen& screen) {
  if (f.touchId == SDL_MOUSE_TOUCHID) return true;  // SDL's copy of the mouse: the mouse itself is fed
  const auto key = std::make_pair(f.touchId, f.fingerId);
  const glm::vec2 p = fingerToScreen(screen, f.x, f.y);
  auto it = s.fingers.find(key);
  switch (f.type) {
    case SDL_FINGERDOWN: {
      // A repeated down for a finger still listed keeps its id; a new one would leave the old
      // pointer held with nothing to release it.
      const int id = it != s.fingers.end() ? it->second : freeFingerId(s);
      s.fingers[key] = id;
      input.pointerDown(id, p.x, p.y);
      break;
    }
    case SDL_FINGERMOTION:
      if (it != s.fingers.end()) input.pointerMove(it->second, p.x, p.y);
      break;
    case SDL_FINGERUP:
      if (it != s.fingers.end()) {
        input.pointerUp(it->second, p.x, p.y);
        s.fingers.erase(it);
      }
      break;
    default:
      break;
  }
  return true;
}

void controllerAdded(int deviceIndex, SdlInputState& s) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    log(std::string("input: a game controller was plugged in but cannot be opened: ") + SDL_GetError());
    return;
  }
  // The added event carries a device index but the removed event an instance id, so the map is
  // keyed by the instance id for controllerRemoved to find its entry.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (s.controllers.count(id)) {
    SDL_GameControllerClose(c);  // already open: SDL counts opens, so give this one back
    return;
  }
  s.controllers[id] = c;
  const char* name = SDL_GameControllerName(c);
  log(std::string("input: game controller connected: ") + (name ? name : "unnamed"));
}

void controllerRemoved(SDL_JoystickID id, SdlInputState& s, Input& input) {
  auto it = s.controllers.find(id);
  if (it == s.controllers.end()) return;
  SDL_GameControllerClose(it->second);
  s.controllers.erase(it);
  clearController(s, input);  // nothing may stay held by a stick that is gone
}

// Several controllers write to the same fields, so the latest event for an axis wins.
void controllerAxis(const SDL_ControllerAxisEvent& a, SdlInputState& s, Input& input) {
  const float v = stickValue(a.value);
  switch (a.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      s.stickSteer = shaped(v, SdlInputState::kStickDeadZone);
      break;
    // SDL's stick y is positive downward; pushing the stick away is ahead.
    case SDL_CONTROLLER_AXIS_RIGHTY:
      s.stickThrottle = -shaped(v, SdlInputState::kStickDeadZone);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      s.triggerAhead = shaped(std::max(v, 0.0f), SdlInputState::kTriggerDeadZone);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      s.triggerAstern = shaped(std::max(v, 0.0f), SdlInputState::kTriggerDeadZone);
      break;
    default:
      return;
  }
  // Also runs for the left stick, where it merely repeats the throttle; the steering itself is
  // read once a frame by updateSdlInput.
  feedThrottle(s, input);
}

void controllerButton(const SDL_ControllerButtonEvent& b, SdlInputState& s, Input& input, World& world) {
  // Each action is complete on the press, so releases have nothing to undo.
  if (b.type != SDL_CONTROLLERBUTTONDOWN) return;
  switch (b.button) {
    case SDL_CONTROLLER_BUTTON_A:
      tap(world, input, s.buttons.collect);
      break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_Y:
      tap(world, input, s.buttons.horn);
      break;
    case SDL_CONTROLLER_BUTTON_X:
      tap(world, input, s.buttons.view);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      input.tapKey(Key::Pause);
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      input.backKey();
      break;
    default:
      break;
  }
}

}  // namespace

// Controllers are closed while their subsystem is still up. SDL counts subsystem starts, so the
// quit is made only if startControllers succeeded, and it matches that single start.
SdlInputState::~SdlInputState() {
  for (auto& [id, c] : controllers) SDL_GameControllerClose(c);
  if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInputState::startControllers(std::string* error) {
  if (controllersStarted) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    if (error) *error = std::string("no game controller support: ") + SDL_GetError();
    return false;
  }
  controllersStarted = true;
  return true;
}

// A and Left together give -1, not -2, and A with D cancel to 0. The stick is added on top: D with
// the stick at -0.4 gives 0.6.
float SdlInputState::steering() const {
  float keys = 0.0f;
  if (steerKeys[2] || steerKeys[3]) keys += 1.0f;
  if (steerKeys[0] || steerKeys[1]) keys -= 1.0f;
  return std::clamp(keys + stickSteer, -1.0f, 1.0f);
}

// The right trigger at 0.8 against the left at 0.3 gives 0.5; a full trigger plus a full stick
// ahead is held to 1.
float SdlInputState::throttle() const {
  return std::clamp(triggerAhead - triggerAstern + stickThrottle, -1.0f, 1.0f);
}

bool handleSdlEvent(const SDL_Event& e, SdlInputState& state, Input& input, World& world,
                    const Screen& screen) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return windowEvent(e.window, state, input);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return keyEvent(e.key, state, input, world);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return mouseButtonEvent(e.button, state, input, screen);
    case SDL_MOUSEMOTION:
      return mouseMotionEvent(e.motion, state, input, screen);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return fingerEvent(e.tfinger, state, input, screen);
    case SDL_CONTROLLERDEVICEADDED:
      controllerAdded(e.cdevice.which, state);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      controllerRemoved(e.cdevice.which, state, input);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      controllerAxis(e.caxis, state, input);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      controllerButton(e.cbutton, state, input, world);
      return true;
    default:
      return false;
  }
}

// Steering is sampled here and not in the event handlers, because a held key or a still stick
// brings no new change yet must keep acting on the wheel every frame.
void updateSdlInput(SdlInputState& state, Input& input, World& world, float unscaledDelta) {
  state.wheel.update(state.steering(), unscaledDelta, input, world);
}

}  // namespace engine
