/*
 * Finger positions and held keys both go through SetValue, so the value, the knob and the axis
 * stay in step. Enabling and disabling are a pair: one takes the axis from the keyboard and sends
 * the value, the other withdraws the source and gives the keyboard back.
 */
#include "game/boat/throttle_lever.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace trawler {

// Setting and clearing must use the same text, so the object's name should not change while the
// lever is enabled.
std::string ThrottleLever::sourceName() const {
  return "lever:" + object().name();
}

void ThrottleLever::onEnable() {
  if (engine::Input* input = world().services().input) input->setKeyboardFeedsAxis(axisName, false);
  // The value outlives a disable, so the source cleared there is fed again from where the lever
  // stood.
  SetValue(value);
}

void ThrottleLever::onDisable() {
  // A hidden lever no longer holds the throttle open.
  if (engine::Input* input = world().services().input) {
    input->clearAxisSource(axisName, sourceName());
    input->setKeyboardFeedsAxis(axisName, true);
  }
}

void ThrottleLever::onFrame() {
  const engine::Input* input = world().services().input;
  if (!input) return;
  using engine::Key;
  // Opposite keys cancel out to 0 and leave the lever alone.
  float direction = 0.0f;
  if (input->keyHeld(Key::W) || input->keyHeld(Key::Up)) direction += 1.0f;
  if (input->keyHeld(Key::S) || input->keyHeld(Key::Down)) direction -= 1.0f;
  // Game time: a paused level's lever stays put, as it does under the pause panel for a finger.
  const float dt = world().clock().deltaTime();
  if (direction != 0.0f && dt > 0.0f) SetValue(value + direction * keyRate * dt);
}

void ThrottleLever::SetValue(float v) {
  value = engine::math::clamp(v, -1.0f, 1.0f);
  placeHandle();
  if (engine::Input* input = world().services().input) input->setAxisSource(axisName, sourceName(), value);
}

float ThrottleLever::ValueAt(glm::vec2 screenPoint) {
  engine::RectTransform* track = object().getComponent<engine::RectTransform>();
  if (!track) return value;
  const auto corners = track->worldCorners();
  const float bottom = corners[0].y;
  const float top = corners[1].y;
  // A track without height would divide by zero below; the lever keeps its value instead.
  if (top <= bottom) return value;
  // On a track from 100 to 300, a finger at 250 gives 0.75 * 2 - 1 = 0.5.
  return engine::math::clamp((screenPoint.y - bottom) / (top - bottom) * 2.0f - 1.0f, -1.0f, 1.0f);
}

void ThrottleLever::placeHandle() {
  engine::RectTransform* knob = handle.get();
  engine::RectTransform* track = object().getComponent<engine::RectTransform>();
  if (!knob || !track) return;
  knob->anchorMin = knob->anchorMax = {0.5f, 0.5f};
  knob->anchoredPosition = {0.0f, value * track->rect().height * 0.5f};
}

void ThrottleLever::onPointerDown(const engine::PointerEventData& data) {
  SetValue(ValueAt(data.position));
}
void ThrottleLever::onBeginDrag(const engine::PointerEventData& data) {
  SetValue(ValueAt(data.position));
}
void ThrottleLever::onDrag(const engine::PointerEventData& data) {
  SetValue(ValueAt(data.position));
}
// Nothing springs back: the lever keeps the value last set.
void ThrottleLever::onEndDrag(const engine::PointerEventData&) {}

}  // namespace trawler
