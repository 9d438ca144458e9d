/*
 * Drives an object along waypoints as a chain of single steps. Move starts one tween; its
 * completion message comes back through receive and starts the NextWaypoint routine, which sends
 * messages, waits if told to, and calls Move or StartMove for the next step. currentPoint carries
 * the place on the path from step to step. Stop, SetPath, Reset and ChangeSpeed first end the
 * running step through endRun, whose generation counter lets a routine notice that it has been
 * replaced.
 */
#include "game/paths/i_move.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"

namespace trawler {

void iMove::started() {
  PathMover::started();
  // Taken before the mover's first step can turn the object, since LockAxis restores from it.
  startRot = transform().localEulerAngles();
  if (onStart) StartMove();
}

void iMove::StartMove() {
  if (!takePath()) return;
  // A restart while a step runs replaces it rather than running two steps against each other.
  endRun();
  if (moveToPath) {
    Move(currentPoint);
    return;
  }
  // Without moveToPath the object jumps to its waypoint and is treated as having just arrived, so
  // that waypoint's messages and stop still apply.
  transform().setPosition(waypointPosition(currentPoint));
  startNextWaypoint();
}

void iMove::Move(int point) {
  if (point < 0 || static_cast<std::size_t>(point) >= waypoints.size()) {
    engine::log(object().name() + ": iMove cannot move to waypoint " + std::to_string(point) + " of " +
                std::to_string(waypoints.size()));
    return;
  }
  engine::TweenEngine* engine = tweens();
  if (!engine) return;
  engine::TweenOptions options{
      .time = speed,
      .speedBased = timeValue == TimeValue::speed,
      .ease = easetype,
      .onUpdateMessage = orientToPath && lockAxis != AxisLock::none ? kUpdateOperation : "",
      .onCompleteMessage = kCompleteOperation};
  const glm::vec3 target = waypointPosition(point);
  if (orientToPath)
    engine->moveToFacing(object(), target, smoothRotation, std::move(options));
  else
    engine->moveTo(object(), target, std::move(options));
  playWalk();
}

void iMove::LockAxis() {
  if (lockAxis == AxisLock::none) return;
  glm::vec3 euler = transform().localEulerAngles();
  const int axis = static_cast<int>(lockAxis) - 1;  // X, Y, Z are 1, 2, 3
  euler[axis] = startRot[axis];
  transform().setLocalEulerAngles(euler);
}

void iMove::SetPath(PathManager* newPath) {
  Stop();
  pathContainer = newPath;
  waypoints = newPath ? newPath->waypoints : std::vector<engine::Ref<engine::Transform>>{};
  currentPoint = 0;
  StartMove();
}

void iMove::Stop() {
  endRun();
  playIdle();
}

void iMove::Reset() {
  Stop();
  currentPoint = 0;
  if (!pathContainer || pathContainer->waypoints.empty() || !pathContainer->waypoints.front()) return;
  transform().setPosition(pathContainer->waypoints.front()->position() + glm::vec3(0.0f, sizeToAdd, 0.0f));
}

void iMove::ChangeSpeed(float value) {
  const bool timeMode = timeValue == TimeValue::time;
  // Zero is valid as a duration but not as a speed, which would never arrive. The finite test is
  // needed because NaN would slip past both comparisons.
  if (!std::isfinite(value) || value < 0.0f || (!timeMode && value == 0.0f)) {
    engine::log(object().name() + ": ChangeSpeed needs " +
                (timeMode ? "a step time of 0 or more seconds" : "a speed above 0 units per second") +
                ", got " + std::to_string(value) + "; the speed stays " + std::to_string(speed));
    return;
  }
  // Move reads speed when it creates a tween, so the running step is dropped and the mover
  // restarts from currentPoint.
  Stop();
  speed = value;
  StartMove();
}

bool iMove::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<iMove> ops{
      {"StartMove", &iMove::StartMove},
      {"Move", &iMove::Move},
      {"LockAxis", &iMove::LockAxis},
      {"Stop", &iMove::Stop},
      {"Reset", &iMove::Reset},
      {"ChangeSpeed", &iMove::ChangeSpeed},
      {kCompleteOperation, [](iMove& self, const engine::Value&) { self.startNextWaypoint(); }},
      {"SetPath", [](iMove& self, const engine::Value& arg) {
         engine::SceneObject* path = arg.object();
         self.SetPath(path ? path->getComponentInChildren<PathManager>() : nullptr);
       }}};
  return ops.call(*this, op, v);
}

void iMove::startNextWaypoint() {
  startRoutine(NextWaypoint(generation_), "NextWaypoint");
}

void iMove::endRun() {
  // The counter covers a call made from inside NextWaypoint by a message: that routine is already
  // running and compares the number when sendMessages returns. Only position tweens are stopped;
  // others on the object go on.
  ++generation_;
  stopRoutine("NextWaypoint");
  if (engine::TweenEngine* t = world().services().tweens)
    t->stopAll(object(), engine::TweenProperty::Position);
}

engine::Routine iMove::NextWaypoint(unsigned generation) {
  sendMessages();
  if (generation != generation_) co_return;  // a message stopped or restarted the mover
  if (const float stop = stopAt(currentPoint); stop > 0.0f) {
    playIdle();
    co_await engine::seconds(stop);
  }
  const int last = static_cast<int>(waypoints.size()) - 1;
  switch (looptype) {
    case LoopType::none:
      if (currentPoint < last) {
        Move(++currentPoint);
      } else {
        playIdle();  // rests on the last waypoint
      }
      break;
    case LoopType::loop:
      if (currentPoint >= last) {
        // StartMove calls endRun and so ends this very run; nothing may follow it here. moveToPath
        // decides whether the object travels back to waypoint 0 or jumps there.
        currentPoint = 0;
        StartMove();
      } else {
        Move(++currentPoint);
      }
      break;
    case LoopType::pingPong:
      // The direction changes only at the ends. With 3 waypoints currentPoint runs 0, 1, 2, 1, 0,
      // 1: at 2 repeat turns true, at 1 it is kept, at 0 it turns false.
      if (currentPoint >= last)
        repeat = true;
      else if (currentPoint <= 0)
        repeat = false;
      currentPoint += repeat ? -1 : 1;
      Move(currentPoint);
      break;
    case LoopType::random: {
      const int previous = currentPoint;
      while (currentPoint == previous) currentPoint = engine::Random::range(0, last + 1);
      Move(currentPoint);
      break;
    }
  }
}

}  // namespace trawler
