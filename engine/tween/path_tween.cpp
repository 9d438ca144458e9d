/*
 * Moves an object along a curve by turning eased progress into a distance and the distance into a
 * point on the curve. A stretch is held both as curve parameters and as distances: landing uses
 * the first, progress the second. Choosing another stretch recomputes both and the duration, then
 * rewinds the shared timing in Tween. Facing is worked out from two nearby points on the same
 * curve, after the position is written.
 */
#include "engine/tween/path_tween.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace engine {

PathTween::PathTween(SceneObject& object, PathOptions path, TweenOptions options)
    : Tween(&object, std::move(options)), path_(std::move(path)) {
  curve_ = PathCurve(std::move(path_.points), path_.shape, path_.closed);
  path_.points.clear();  // the curve keeps them
  // Taken before setStretch() overwrites the duration, so each later stretch is a share of the
  // whole path's time and not of the previous stretch's.
  pathTime_ = duration();
  setStretch(0.0f, static_cast<float>(curve_.segmentCount()));
}

// Runs from TweenEngine::add(). Stopping here ends the tween without landing or callbacks, so the
// object stays where it is.
void PathTween::created(SceneObject*) {
  if (curve_.segmentCount() > 0) return;
  log("tween: a path needs at least 2 points, got " + std::to_string(curve_.points().size()));
  stop();
}

void PathTween::setStretch(float fromParam, float toParam) {
  fromParam_ = fromParam;
  toParam_ = toParam;
  fromDistance_ = curve_.distanceAt(fromParam);
  toDistance_ = curve_.distanceAt(toParam);
  // The absolute difference gives a backward stretch the same time. On a path of length 20 lasting
  // 4 s, distances 5 to 10 are a share of 0.25 and take 1 s.
  const float share = curve_.length() > 0.0f ? std::abs(toDistance_ - fromDistance_) / curve_.length() : 0.0f;
  setDuration(options().speedBased ? speedDuration(extent()) : pathTime_ * share);
}

bool PathTween::restrict(int fromWaypoint, int toWaypoint) {
  const int points = static_cast<int>(curve_.points().size());
  const int last = static_cast<int>(curve_.segmentCount());  // the end: the last point, or the first again
  auto valid = [&](int i) { return i == -1 || (i >= 0 && i < points); };
  if (!valid(fromWaypoint) || !valid(toWaypoint)) {
    log("tween: no stretch from waypoint " + std::to_string(fromWaypoint) + " to " +
        std::to_string(toWaypoint) + " on a path of " + std::to_string(points) +
        " points (-1 is the start or the end)");
    return false;
  }
  // Parameters count segments, so waypoint 2 is parameter 2. On a closed path of 4 points, 3 to -1
  // takes the closing segment, while 3 to 0 goes back through 2 and 1.
  setStretch(fromWaypoint == -1 ? 0.0f : static_cast<float>(fromWaypoint),
             toWaypoint == -1 ? static_cast<float>(last) : static_cast<float>(toWaypoint));
  // Clears the progress and cycle of the old stretch but not the state: a completed kept tween
  // still needs play().
  rewind();
  return true;
}

void PathTween::begin(SceneObject* o) {
  const Transform& t = o->transform();
  // Not taken again when play() reruns a kept tween, so locked axes hold these angles for all its
  // stretches.
  startEuler_ = options().space == Space::World ? t.eulerAngles() : t.localEulerAngles();
}

void PathTween::place(SceneObject& o, float param, float distance) const {
  Transform& t = o.transform();
  const bool world = options().space == Space::World;
  glm::vec3 p = curve_.pointAt(param);
  if (path_.lockPosition.any()) {
    // Read at each write, so a locked axis follows whatever else moves it, unlike a locked
    // rotation axis, which keeps its start angle.
    const glm::vec3 now = world ? t.position() : t.localPosition();
    if (path_.lockPosition.x) p.x = now.x;
    if (path_.lockPosition.y) p.y = now.y;
    if (path_.lockPosition.z) p.z = now.z;
  }
  if (world)
    t.setPosition(p);
  else
    t.setLocalPosition(p);
  if (path_.orientToPath || path_.lockRotation.any()) face(o, distance);
}

void PathTween::face(SceneObject& o, float distance) const {
  const float length = curve_.length();
  if (length <= 0.0f) return;
  // The floor of a thousandth of the length keeps the two sampled points apart when lookAhead is
  // 0.
  const float ahead = std::max(path_.lookAhead * length, 1e-3f * length);
  const auto at = [&](float d) {
    // On a closed path of length 10, looking 0.5 ahead from 9.8 wraps to 0.3, past the joint.
    if (curve_.closed()) d = math::repeat(d, length);
    return curve_.pointAt(curve_.paramAt(d));
  };
  // Along the direction of travel; at the open end of a path, the direction it arrived in.
  const bool backwards = toDistance_ < fromDistance_;
  const float sign = backwards ? -1.0f : 1.0f;
  glm::vec3 dir = at(distance + sign * ahead) - at(distance);
  if (!curve_.closed() && glm::length(dir) < 1e-6f) dir = at(distance) - at(distance - sign * ahead);
  if (glm::length(dir) < 1e-6f) return;
  const glm::quat look = math::lookRotation(glm::normalize(dir));
  Transform& t = o.transform();
  const bool world = options().space == Space::World;
  if (!path_.lockRotation.any()) {
    if (world)
      t.setRotation(look);
    else
      t.setLocalRotation(look);
    return;
  }
  glm::vec3 euler = math::toEuler(look);
  if (path_.lockRotation.x) euler.x = startEuler_.x;
  if (path_.lockRotation.y) euler.y = startEuler_.y;
  if (path_.lockRotation.z) euler.z = startEuler_.z;
  if (world)
    t.setEulerAngles(euler);
  else
    t.setLocalEulerAngles(euler);
}

float PathTween::apply(SceneObject* o, float f) {
  // Interpolating distance rather than parameter makes equal steps of f cover equal lengths,
  // however long each segment is.
  const float d = fromDistance_ + (toDistance_ - fromDistance_) * f;
  place(*o, curve_.paramAt(d), d);
  return f;
}

// Uses the stored parameters directly, so the waypoint is met without the rounding of a conversion
// from distance.
float PathTween::land(SceneObject* o, bool atEnd) {
  place(*o, atEnd ? toParam_ : fromParam_, atEnd ? toDistance_ : fromDistance_);
  return atEnd ? 1.0f : 0.0f;
}

bool PathHandle::restrict(int fromWaypoint, int toWaypoint) const {
  // The locked pointer keeps the tween alive during the call. The cast holds because the
  // constructor takes only a PathTween.
  const std::shared_ptr<Tween> t = lock();
  return t && std::static_pointer_cast<PathTween>(t)->restrict(fromWaypoint, toWaypoint);
}

float PathHandle::length() const {
  const std::shared_ptr<Tween> t = lock();
  return t ? std::static_pointer_cast<PathTween>(t)->curve().length() : 0.0f;
}

}  // namespace engine
