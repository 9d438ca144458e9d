/*
 * Moves an object along a straight line while turning it to face the way it goes. begin() records
 * the starting pose and the facing rotation; apply() and land() then work out position and turn
 * and hand both to write(). Position follows the eased fraction, but the turn follows elapsed
 * seconds. begin() and write() must use the same space, since the recorded pose is only meaningful
 * there.
 */
#include "engine/tween/facing_move_tween.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace engine {

FacingMoveTween::FacingMoveTween(SceneObject& object, const glm::vec3& target, float turnSeconds,
                                 TweenOptions options)
    : Tween(&object, std::move(options)), target_(target), turnSeconds_(turnSeconds) {
  // Refuses negative, infinite and NaN times alike.
  if (!(std::isfinite(turnSeconds_) && turnSeconds_ >= 0.0f)) {
    log("tween: turn time must be a finite number of seconds >= 0, got " + std::to_string(turnSeconds_) +
        "; turning at once");
    turnSeconds_ = 0.0f;
  }
}

void FacingMoveTween::begin(SceneObject* o) {
  const Transform& t = o->transform();
  const bool world = options().space == Space::World;
  from_ = world ? t.position() : t.localPosition();
  startRotation_ = world ? t.rotation() : t.localRotation();
  const glm::vec3 dir = target_ - from_;
  // A travel of almost no length has no direction to look along, so the rotation is then left
  // alone.
  turns_ = glm::length(dir) > 1e-6f;
  if (turns_) look_ = math::lookRotation(dir);
}

float FacingMoveTween::turnAt(float seconds) const {
  // With a 0.5 s turn, 0.2 s gives 0.4. A zero turn time skips the division and counts as fully
  // turned.
  return turnSeconds_ > 0.0f ? math::clamp01(seconds / turnSeconds_) : 1.0f;
}

void FacingMoveTween::write(SceneObject& o, const glm::vec3& position, float turn) const {
  Transform& t = o.transform();
  const bool world = options().space == Space::World;
  if (world)
    t.setPosition(position);
  else
    t.setLocalPosition(position);
  if (!turns_) return;
  const glm::quat q = math::slerp(startRotation_, look_, turn);
  if (world)
    t.setRotation(q);
  else
    t.setLocalRotation(q);
}

float FacingMoveTween::apply(SceneObject* o, float f) {
  // The position is not clamped, so a fraction above 1 carries the object past the target.
  write(*o, from_ + (target_ - from_) * f, turnAt(elapsed()));
  return f;
}

float FacingMoveTween::land(SceneObject* o, bool atEnd) {
  // Writes the stored endpoint itself, free of interpolation rounding. A 0.3 s move with a 0.5 s
  // turn ends 0.6 of the way round.
  if (atEnd)
    write(*o, target_, turnAt(duration()));
  else
    write(*o, from_, 0.0f);
  return atEnd ? 1.0f : 0.0f;
}

float FacingMoveTween::extent() const {
  return glm::length(target_ - from_);
}

}  // namespace engine
