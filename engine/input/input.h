#pragma once
// The input service: touches with phases, the pointer, mouse buttons, keys, the device back key and named
// virtual axes. Device events (the window's, the script's) arrive between frames through the calls below;
// beginFrame(), once before each world frame, turns them into this frame's state, so every component sees
// the same input all frame long. Coordinates are screen pixels, origin bottom left.
//
// A window feeds fingers as pointers by their own ids and the mouse's left button as pointer 0, so a mouse
// drives everything a finger does; it also feeds every mouse button as a button and moves without a button
// as mouseMove. Scripts tap as pointer 0.
#include <glm/vec2.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/keys.h"
#include "engine/input/press_states.h"
#include "engine/input/touch.h"
#include "engine/input/touch_tracker.h"
#include "engine/input/virtual_axes.h"

namespace engine {

class Input {
 public:
  static constexpr std::string_view kKeyboardSource = "keyboard";

  Input();

  // --- device events, between frames ---------------------------------------------------------------
  // Positions that are not finite numbers are refused with a log line.
  void pointerDown(int id, float x, float y);
  void pointerMove(int id, float x, float y);
  void pointerUp(int id, float x, float y);
  void pointerCancel(int id);
  void mouseMove(float x, float y);
  void mouseButtonDown(MouseButton button);
  void mouseButtonUp(MouseButton button);
  void keyDown(Key key);
  void keyUp(Key key);
  // A key pressed and released: down this coming frame, up the one after.
  void tapKey(Key key);
  // The device back key, tapped.
  void backKey() { tapKey(Key::Back); }
  // Focus lost: every touch is canceled and every key and button released (after what is already queued).
  void releaseAll();

  // Once per frame, before the world's frame.
  void beginFrame();

  // --- this frame -------------------------------------------------------------------------------------
  // In the order the touches began; the first is the pointer.
  int touchCount() const { return static_cast<int>(tracker_.touches().size()); }
  // Throws std::out_of_range for an index outside 0 .. touchCount() - 1.
  const Touch& touch(int index) const;
  const std::vector<Touch>& touches() const { return tracker_.touches(); }
  // The first touch while there is one, otherwise where the mouse or the last finger was.
  glm::vec2 pointerPosition() const;

  bool mouseButtonHeld(MouseButton b) const { return mouse_.held(static_cast<int>(b)); }
  bool mouseButtonWentDown(MouseButton b) const { return mouse_.wentDown(static_cast<int>(b)); }
  bool mouseButtonWentUp(MouseButton b) const { return mouse_.wentUp(static_cast<int>(b)); }
  bool keyHeld(Key k) const { return keys_.held(static_cast<int>(k)); }
  bool keyWentDown(Key k) const { return keys_.wentDown(static_cast<int>(k)); }
  bool keyWentUp(Key k) const { return keys_.wentUp(static_cast<int>(k)); }
  bool backKeyWentDown() const { return keyWentDown(Key::Back); }
  bool backKeyWentUp() const { return keyWentUp(Key::Back); }

  // --- virtual axes -------------------------------------------------------------------------------------
  // -1..1: the limited sum of the axis's sources; 0 for an axis nobody feeds. Changes take effect at once.
  float axis(std::string_view name) const { return axes_.value(name); }
  bool setAxisSource(std::string_view axis, std::string_view source, float value) {
    return axes_.set(axis, source, value);
  }
  void clearAxisSource(std::string_view axis, std::string_view source) { axes_.clear(axis, source); }
  // Whether the keyboard feeds an axis while its keys are held (on by default). A control that moves with
  // the keys itself, such as a lever that stays where it is left, turns it off; the keyboard's share of the
  // axis goes at once.
  void setKeyboardFeedsAxis(std::string_view axis, bool feeds);
  VirtualAxes& axes() { return axes_; }

 private:
  bool finite(std::string_view what, float x, float y) const;
  void feedKeyboardAxes();

  TouchTracker tracker_;
  PressStates keys_;
  PressStates mouse_;
  VirtualAxes axes_;
  std::set<std::string, std::less<>> keyboardOff_;
  // The keyboard's feed gives what it gave last frame while no key event came, no axis changed since
  // (axes_.revision()) and no axis was handed to or taken from it: then it is skipped.
  unsigned long long fedRevision_ = 0;
  bool feedDue_ = true;
};

}  // namespace engine
