/*
 * Queues device events in a touch tracker and two sets of press states, then turns all three over
 * together once per frame. Pointer and mouse positions must pass finite() before they reach the
 * tracker; keys and buttons go in as their enum values. Once the key states are current, the held
 * keys are fed to the virtual axes as one source among others, and only when that share may have
 * changed.
 */
#include "engine/input/input.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// The keyboard's share of the axes: W/S and the up/down arrows drive the throttle, A/D and left/right steer.
struct KeyAxis {
  std::string_view axis;
  Key positive[2];
  Key negative[2];
};
constexpr KeyAxis kKeyAxes[] = {
    {"Vertical", {Key::W, Key::Up}, {Key::S, Key::Down}},
    {"Horizontal", {Key::D, Key::Right}, {Key::A, Key::Left}},
};

}  // namespace

Input::Input() : keys_(kKeyCount), mouse_(kMouseButtonCount) {}

bool Input::finite(std::string_view what, float x, float y) const {
  if (std::isfinite(x) && std::isfinite(y)) return true;
  log("Input: " + std::string(what) + " refused: the position is not a pair of numbers");
  return false;
}

void Input::pointerDown(int id, float x, float y) {
  if (finite("pointer down", x, y)) tracker_.down(id, {x, y});
}
void Input::pointerMove(int id, float x, float y) {
  if (finite("pointer move", x, y)) tracker_.move(id, {x, y});
}
void Input::pointerUp(int id, float x, float y) {
  if (finite("pointer up", x, y)) tracker_.up(id, {x, y});
}
void Input::pointerCancel(int id) {
  tracker_.cancel(id);
}
void Input::mouseMove(float x, float y) {
  if (finite("mouse move", x, y)) tracker_.hover({x, y});
}
void Input::mouseButtonDown(MouseButton b) {
  mouse_.queue(static_cast<int>(b), true);
}
void Input::mouseButtonUp(MouseButton b) {
  mouse_.queue(static_cast<int>(b), false);
}
void Input::keyDown(Key k) {
  keys_.queue(static_cast<int>(k), true);
}
void Input::keyUp(Key k) {
  keys_.queue(static_cast<int>(k), false);
}

void Input::tapKey(Key k) {
  keyDown(k);
  keyUp(k);
}

void Input::releaseAll() {
  tracker_.cancelAll();
  keys_.queueReleaseAll();
  mouse_.queueReleaseAll();
}

void Input::beginFrame() {
  tracker_.beginFrame();
  // Asked before keys_.beginFrame(), which takes the applied events out of the queue: asked
  // afterwards, a plain key press would go unnoticed and the axis would keep its old value.
  if (keys_.pending()) feedDue_ = true;
  keys_.beginFrame();
  mouse_.beginFrame();
  if (feedDue_ || axes_.revision() != fedRevision_) feedKeyboardAxes();
}

void Input::setKeyboardFeedsAxis(std::string_view axis, bool feeds) {
  // Keys may already be held when the axis is handed back, and no key event would announce them,
  // so the next beginFrame() has to feed.
  feedDue_ = true;
  if (feeds) {
    if (auto it = keyboardOff_.find(axis); it != keyboardOff_.end()) keyboardOff_.erase(it);
    return;
  }
  keyboardOff_.emplace(axis);
  axes_.clear(axis, kKeyboardSource);
}

void Input::feedKeyboardAxes() {
  for (const KeyAxis& a : kKeyAxes) {
    if (keyboardOff_.contains(a.axis)) continue;
    float v = 0.0f;
    // Two keys of one side count once and opposite sides cancel out: W with Up gives 1, W with S
    // gives 0.
    if (keyHeld(a.positive[0]) || keyHeld(a.positive[1])) v += 1.0f;
    if (keyHeld(a.negative[0]) || keyHeld(a.negative[1])) v -= 1.0f;
    // An axis the keyboard never touched gets no source at all.
    if (v != 0.0f || axes_.sourceValue(a.axis, kKeyboardSource) != 0.0f)
      axes_.set(a.axis, kKeyboardSource, v);
  }
  // Read after the loop, so that the changes this feed made itself do not call for another one
  // next frame.
  fedRevision_ = axes_.revision();
  feedDue_ = false;
}

const Touch& Input::touch(int index) const {
  if (index < 0 || index >= touchCount())
    throw std::out_of_range("Input::touch(" + std::to_string(index) + "): there are " +
                            std::to_string(touchCount()) + " touches this frame");
  return tracker_.touches()[static_cast<std::size_t>(index)];
}

glm::vec2 Input::pointerPosition() const {
  if (!tracker_.touches().empty()) return tracker_.touches().front().position;
  return tracker_.lastPosition();
}

}  // namespace engine
