#pragma once
// Animates an object without a path: a steady spin about one of its own axes and, independently, a cosine
// swing between where it first started and a target point. Runs only while enabled; the winch pulley is
// switched on for a haul and off after it.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace trawler {

enum class rotDirection : std::int32_t { BackWard = 0, Forward = 1, Left = 2, Right = 3, Up = 4 };

class MoverRotator : public engine::ComponentOf<MoverRotator> {
 public:
  bool isRotate = false;
  bool isMovable = false;
  float rotateSpeed = 0.0f;  // the object turns 10 × rotateSpeed degrees per second
  float moveSpeed = 0.0f;    // a full swing there and back takes π / moveSpeed seconds
  engine::Ref<engine::Transform> endPos;
  float startTime = 0.0f;    // swing phase clock: twice the frame time per frame
  glm::vec3 startPos{0.0f};  // world position when the component first started
  rotDirection RotationDir = rotDirection::Forward;

  // The local axis of a direction; zero for a value outside the enumeration (no spin).
  static glm::vec3 AxisOf(rotDirection direction);
  // Swing factor: 1 at endPos, 0 at startPos.
  static float SwingFactor(float startTime, float moveSpeed);

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  bool reportedMissingEnd_ = false;
};

}  // namespace trawler
