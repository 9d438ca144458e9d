/*
 * Spins an object and swings it between two points, each switched by its own flag and advanced by
 * the frame time. The swing keeps its own phase, so it resumes where it left off after a pause.
 */
#include "game/paths/mover_rotator.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace trawler {

glm::vec3 MoverRotator::AxisOf(rotDirection direction) {
  switch (direction) {
    case rotDirection::BackWard:
      return {0.0f, 0.0f, -1.0f};
    case rotDirection::Forward:
      return {0.0f, 0.0f, 1.0f};
    case rotDirection::Left:
      return {-1.0f, 0.0f, 0.0f};
    case rotDirection::Right:
      return {1.0f, 0.0f, 0.0f};
    case rotDirection::Up:
      return {0.0f, 1.0f, 0.0f};
  }
  return glm::vec3(0.0f);
}

float MoverRotator::SwingFactor(float phase, float speed) {
  // The quarter-turn shift makes this a cosine scaled to 0 … 1: phase 0 gives 1, so a swing begins
  // at endPos, and phase × speed = π gives 0.
  return (std::sin(phase * speed + std::numbers::pi_v<float> / 2.0f) + 1.0f) * 0.5f;
}

void MoverRotator::onStart() {
  startPos = transform().position();
}

void MoverRotator::onFrame() {
  const float dt = world().clock().deltaTime();
  if (isRotate) {
    const glm::vec3 axis = AxisOf(RotationDir);
    if (axis != glm::vec3(0.0f)) transform().rotate(axis, 10.0f * rotateSpeed * dt, engine::Space::Local);
  }
  if (!isMovable) return;
  engine::Transform* end = endPos.get();
  if (!end) {
    if (!reportedMissingEnd_)
      engine::log("MoverRotator on \"" + object().name() +
                  "\" swings but has no endPos; the swing is skipped");
    reportedMissingEnd_ = true;
    return;
  }
  startTime += 2.0f * dt;
  const float t = SwingFactor(startTime, moveSpeed);
  // The target is read anew for each step of the swing, so it may itself move.
  transform().setPosition(startPos + (end->position() - startPos) * t);
}

}  // namespace trawler
