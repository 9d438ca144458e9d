#pragma once
// The stepwise path mover: one straight move-to tween per step, from where the object is to the next
// waypoint. When a step completes the mover sends that waypoint's messages, stands there if told to, and
// picks the next waypoint by its loop rule. Timing and easing apply to every step on its own.
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/core/value.h"
#include "game/paths/path_mover.h"

namespace trawler {

class iMove : public engine::ComponentOf<iMove, PathMover> {
 public:
  float smoothRotation = 0.0f;         // seconds over which the object turns toward its direction of travel
  AxisLock lockAxis = AxisLock::none;  // held at its start value while orienting
  glm::vec3 startRot{0.0f};            // local Euler angles when the component started

  void StartMove();
  // One step toward waypoint `point`.
  void Move(int point);
  void LockAxis();
  void SetPath(PathManager* newPath);
  void Stop();
  void Reset();
  void ChangeSpeed(float value);

  // The operations the step tween calls on the object on every update and at its end.
  static constexpr const char* kUpdateOperation = "LockAxis";
  static constexpr const char* kCompleteOperation = "NextWaypoint";

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void started() override;

 private:
  engine::Routine NextWaypoint(unsigned generation);
  void startNextWaypoint();
  void endRun();
};

}  // namespace trawler
