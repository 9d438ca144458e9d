#include "engine/platform/wheel_finger.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_lookup.h"

namespace engine {

void WheelFinger::update(float steer, float unscaledDelta, Input& input, World& world) {
  if (!std::isfinite(steer)) steer = 0.0f;
  steer = std::clamp(steer, -1.0f, 1.0f);
  if (steer == 0.0f) {
    release(input);
    return;
  }
  if (down_) {
    SceneObject* w = wheel_.get();
    if (!w || w->destroyQueued() || !w->activeInHierarchy()) {
      // The wheel went away under the finger (a scene change, a panel over the HUD): nothing to lift it on.
      input.pointerCancel(kPointerId);
      forget();
    }
  }
  if (!down_) {
    press(input, world);  // the press is this frame; the turning starts with the next
    return;
  }
  const float dt = std::isfinite(unscaledDelta) ? std::max(unscaledDelta, 0.0f) : 0.0f;
  angle_ = std::fmod(angle_ + steer * kDegreesPerSecond * dt, 360.0f);
  if (angle_ < 0.0f) angle_ += 360.0f;
  place();
  input.pointerMove(kPointerId, position_.x, position_.y);
}

bool WheelFinger::press(Input& input, World& world) {
  SceneObject* w = findUiElement(world, elementName);
  if (!w) return false;
  auto* rect = w->getComponent<RectTransform>();
  if (!rect) return false;
  const auto corners = rect->worldCorners();  // bottom-left, top-left, top-right, bottom-right
  const float width = glm::distance(corners[0], corners[3]);
  const float height = glm::distance(corners[0], corners[1]);
  wheel_ = w;
  centre_ = rect->screenCentre();
  radius_ = std::max(kMinRadius, kRadiusFraction * std::min(width, height));
  angle_ = 0.0f;
  // The press must land on the picture to reach the wheel; on a wheel too small for the circle the finger
  // presses inside it, and its first move out to the circle is straight up, which turns nothing.
  const float pressRadius = std::min(radius_, kPressFraction * std::min(width, height));
  position_ = centre_ + glm::vec2(0.0f, pressRadius);
  down_ = true;
  input.pointerDown(kPointerId, position_.x, position_.y);
  return true;
}

void WheelFinger::place() {
  const float a = angle_ * 3.14159265358979f / 180.0f;
  // Clockwise from straight up, on a screen whose y grows upward.
  position_ = centre_ + radius_ * glm::vec2(std::sin(a), std::cos(a));
}

void WheelFinger::release(Input& input) {
  if (!down_) return;
  input.pointerUp(kPointerId, position_.x, position_.y);
  forget();
}

void WheelFinger::forget() {
  down_ = false;
  wheel_.reset();
}

}  // namespace engine
