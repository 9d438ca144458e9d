#pragma once
// A tween of an object's position along a path, optionally facing along it, played whole or one stretch
// between waypoints at a time (a path mover creates it paused and kept, then plays stretch after stretch).
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/tween/path_curve.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_handle.h"

namespace engine {

struct AxisMask {
  bool x = false, y = false, z = false;
  bool any() const { return x || y || z; }
};

struct PathOptions {
  PathPoints points{};  // in the options' space (world, or the parent's space for local)
  PathShape shape = PathShape::Curved;
  bool closed = false;
  bool orientToPath = false;
  // How far ahead the object looks when facing along the path, as a fraction of the path's length;
  // 0 faces along the path where the object is.
  float lookAhead = 0.0f;
  AxisMask lockRotation{};  // Euler axes kept at their values at the start while facing along the path
  AxisMask lockPosition{};  // position axes the path leaves as they are
};

// Time-based (options.time in seconds for the whole path, with the options' easing) or speed-based
// (options.speedBased: units per second). Restricted to a stretch, it plays that stretch from its start: a
// time-based stretch takes the path's time in proportion to its share of the path's length; the easing runs
// over the stretch.
class PathTween final : public Tween {
 public:
  PathTween(SceneObject& object, PathOptions path, TweenOptions options);
  TweenProperty property() const override { return TweenProperty::Position; }

  const PathCurve& curve() const { return curve_; }
  // Waypoint indices; -1 is the path's start (as `from`) or end (as `to`; on a closed path, back at the first
  // point). Returns false, and logs, for an index the path does not have.
  bool restrict(int fromWaypoint, int toWaypoint);

 protected:
  void created(SceneObject* object) override;
  void begin(SceneObject* object) override;
  float apply(SceneObject* object, float f) override;
  float land(SceneObject* object, bool atEnd) override;
  float extent() const override { return toDistance_ - fromDistance_; }

 private:
  void place(SceneObject& o, float param, float distance) const;
  void face(SceneObject& o, float distance) const;
  void setStretch(float fromParam, float toParam);

  PathCurve curve_;
  PathOptions path_;
  float pathTime_ = 0.0f;  // time-based: seconds for the whole path
  float fromParam_ = 0.0f;
  float toParam_ = 0.0f;
  float fromDistance_ = 0.0f;
  float toDistance_ = 0.0f;
  glm::vec3 startEuler_{0.0f};
};

class PathHandle : public TweenHandle {
 public:
  PathHandle() = default;
  explicit PathHandle(const std::shared_ptr<PathTween>& tween) : TweenHandle(tween) {}
  // See PathTween::restrict; false for a handle whose tween is gone.
  bool restrict(int fromWaypoint, int toWaypoint) const;
  // The path's length; 0 once the tween is gone.
  float length() const;
};

}  // namespace engine
