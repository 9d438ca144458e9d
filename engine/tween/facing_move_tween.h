#pragma once
// A straight move to a target that also turns the object to face its direction of travel (the stepwise path
// mover's step). It is a move: it replaces, and is replaced by, the object's other position tweens, and
// stopAll(object, TweenProperty::Position) stops it.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/tween.h"

namespace engine {

// Position in the options' space from where the object is at the start to `target`, with the options' easing.
// The rotation (in the same space) turns from its value at the start to the look rotation of the travel
// direction, linearly in time: reached `turnSeconds` into the move, or at once for 0. A move shorter than its
// turn ends part of the way round. Meant to run once: a ping-pong cycle back still faces the target.
class FacingMoveTween final : public Tween {
 public:
  FacingMoveTween(SceneObject& object, const glm::vec3& target, float turnSeconds, TweenOptions options);
  TweenProperty property() const override { return TweenProperty::Position; }

 protected:
  void begin(SceneObject* object) override;
  float apply(SceneObject* object, float f) override;
  float land(SceneObject* object, bool atEnd) override;
  float extent() const override;  // distance to the target

 private:
  void write(SceneObject& o, const glm::vec3& position, float turn) const;
  float turnAt(float seconds) const;

  glm::vec3 target_;
  float turnSeconds_;
  glm::vec3 from_{0.0f};
  bool turns_ = false;  // false when the object is already on its target: no direction to face
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat look_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
