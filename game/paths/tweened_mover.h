#pragma once
// The tweened path mover: one kept path tween over the whole path, played waypoint to waypoint, with stops,
// messages, walk and idle clips, and at the end of the path a stop, a loop, a ping-pong or a pass in random
// order. hoMove and hoMoveCar (ho_move.h) are its two forms.
#include <glm/vec3.hpp>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/value.h"
#include "engine/tween/path_tween.h"
#include "game/paths/path_mover.h"

namespace trawler {

class TweenedMover : public PathMover {
 public:
  PathType pathtype = PathType::curved;
  bool closePath = false;  // the path returns from the last waypoint to the first
  bool local = false;      // move the local position (waypoints taken into the parent's space)
  float lookAhead = 0.0f;  // how far ahead the object looks when orienting, as a share of the path's length
  Axis lockAxis = Axis::None;      // rotation axes kept at their start values while orienting
  Axis lockPosition = Axis::None;  // position axes the path leaves as they are
  float carStartForWait = 0.0f;    // seconds to wait before gliding onto the path (moveToPath)

  void StartMove();
  void SetPath(PathManager* newPath);
  void Stop();
  void Reset();
  void Pause();
  void Resume();
  void ChangeSpeed(float value);

  // The path tween while the mover has one.
  const engine::PathHandle& tween() const { return state_.tween; }
  // True while paused by Pause().
  bool waiting() const { return state_.waiting; }

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onCreate() override;
  void started() override;

  // At every end of the path in loop mode, before the next pass (hoMoveCar counts its loops here).
  virtual void loopEnded() {}
  // When the mover has come to rest at the end of a `none` path (hoMoveCar parks the object).
  virtual void restedAtEnd() {}

 private:
  // What one run works with. A copy of the component (a clone) starts with none of it.
  struct Run {
    engine::PathHandle tween;
    std::vector<glm::vec3> wpPos;  // the points the tween follows
    std::mt19937 rand;
    std::vector<int> rndArray;  // random mode: the waypoint of each point of wpPos
    int rndIndex = 0;
    bool waiting = false;
    float originSpeed = 0.0f;  // `speed` when the move started; the tween is built with it
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = delete;
  };

  engine::Routine Move(unsigned generation);
  engine::Routine NextWaypoint(unsigned generation);
  engine::Routine ReachedEnd(unsigned generation);
  void InitWaypoints();
  void CreateTween();
  void killTween();
  // Kept or playing; false once killed, replaced by another move, or never made.
  bool tweenAlive() const;
  void shuffle();

  // Waypoint i raised by sizeToAdd, in the space the tween moves in.
  glm::vec3 point(int waypoint) const;
  glm::vec3 position() const;
  void place(const glm::vec3& p);
  void face(const glm::vec3& p);
  // Ends the routines and the path tween of the current run.
  void endRun();

  Run state_;
};

}  // namespace trawler
