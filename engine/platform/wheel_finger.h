#pragma once
// A virtual finger that turns the on-screen steering wheel for the keyboard and a controller stick. It
// presses on the wheel straight above its centre and circles the centre at a steady rate while the player
// steers, clockwise for starboard, and lifts when the steering stops. The wheel sees an ordinary drag, so its
// own limits, dead zone and return to centre apply exactly as they do for a real finger.
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/ref.h"

namespace engine {

class Input;
class World;
class SceneObject;

class WheelFinger {
 public:
  // Touch id of the virtual finger: away from the mouse (0) and from the first real fingers.
  static constexpr int kPointerId = 9;
  // Degrees per second the finger circles at full steer: from centre to the wheel's default lock of 200
  // degrees in well under a second, slower than a flick, quick enough for a slalom between rocks.
  static constexpr float kDegreesPerSecond = 240.0f;
  // The finger circles this fraction of the wheel's smaller side away from its centre, and never closer
  // than kMinRadius pixels: well outside the wheel's 20-pixel dead zone.
  static constexpr float kRadiusFraction = 0.35f;
  static constexpr float kMinRadius = 32.0f;
  // Where the press lands on a wheel too small for that circle: this fraction of its smaller side.
  static constexpr float kPressFraction = 0.45f;

  // The UI element to turn, found by name among the active ones.
  std::string elementName = "SteeringWheel";

  // Once a frame, before the input's frame begins. `steer` in -1..1 (negative to port, positive to
  // starboard, the rate scales with it); 0 lifts the finger. With no wheel on the screen nothing is pressed.
  void update(float steer, float unscaledDelta, Input& input, World& world);
  // Lifts the finger where it is, if it is down.
  void release(Input& input);
  // The input has dropped every touch already (focus lost): only forget the finger.
  void forget();

  bool down() const { return down_; }
  glm::vec2 position() const { return position_; }
  glm::vec2 centre() const { return centre_; }
  float radius() const { return radius_; }
  // Degrees clockwise from straight above the centre, in [0, 360).
  float angle() const { return angle_; }

 private:
  bool press(Input& input, World& world);
  void place();

  Ref<SceneObject> wheel_;
  bool down_ = false;
  glm::vec2 centre_{0.0f};
  glm::vec2 position_{0.0f};
  float radius_ = 0.0f;
  float angle_ = 0.0f;
};

}  // namespace engine
