/*
 * Holds the checks and helpers the concrete movers share around a move. takePath comes first: it
 * copies the path's waypoints and fits the stops and messages to their count, and the helpers for
 * positions, stops and messages then work on that copy. Clips and the tween engine are optional,
 * so a missing clip player is passed over quietly and a missing engine is reported once.
 */
#include "game/paths/path_mover.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace trawler {

MessageOptions* PathMover::GetMessageOption(int waypointID, int messageID) {
  // The path's own count comes first because `waypoints` may still be empty or out of date before
  // a move starts.
  const std::size_t count = pathContainer ? pathContainer->waypoints.size() : waypoints.size();
  return trawler::GetMessageOption(_messages, count, waypointID, messageID);
}

void PathMover::started() {
  // A subclass that overrides this must call it too, or an unset `anim` stays null and play does
  // nothing.
  if (!anim) anim = object().getComponentInChildren<engine::ClipPlayer>();
}

bool PathMover::takePath() {
  if (!pathContainer) {
    engine::log(object().name() + " has no path! Please set Path Container.");
    return false;
  }
  // A copy, so waypoints added to or removed from the path later reach this mover only at the next
  // takePath.
  waypoints = pathContainer->waypoints;
  const std::string& path = pathContainer->object().name();
  if (waypoints.size() < 2) {
    engine::log(object().name() + ": path " + path + " needs at least 2 waypoints, it has " +
                std::to_string(waypoints.size()));
    return false;
  }
  for (std::size_t i = 0; i < waypoints.size(); ++i)
    if (!waypoints[i]) {
      engine::log(object().name() + ": waypoint " + std::to_string(i) + " of path " + path + " is missing");
      return false;
    }
  // The size check above guarantees that waypoint 0 exists for the fallback.
  if (currentPoint < 0 || currentPoint >= static_cast<int>(waypoints.size())) {
    engine::log(object().name() + ": currentPoint " + std::to_string(currentPoint) +
                " is not a waypoint of path " + path + "; starting from waypoint 0");
    currentPoint = 0;
  }
  FitStops(StopAtPoint, waypoints.size());
  if (!_messages.empty()) InitializeMessageOptions(_messages, waypoints.size());
  return true;
}

void PathMover::sendMessages() {
  SendMessages(_messages, waypoints.size(), currentPoint, object());
}

// A waypoint without an entry counts as no stop, so the list may be shorter than the path.
float PathMover::stopAt(int waypoint) const {
  if (waypoint < 0 || static_cast<std::size_t>(waypoint) >= StopAtPoint.size()) return 0.0f;
  return StopAtPoint[static_cast<std::size_t>(waypoint)];
}

glm::vec3 PathMover::waypointPosition(int i) const {
  const engine::Transform* w = i >= 0 && static_cast<std::size_t>(i) < waypoints.size()
                                   ? waypoints[static_cast<std::size_t>(i)].get()
                                   : nullptr;
  // An index outside the list takes this way out as well; sizeToAdd is not added to the object's
  // own position.
  if (!w) return transform().position();
  return w->position() + glm::vec3(0.0f, sizeToAdd, 0.0f);
}

void PathMover::play(const std::string& clip) {
  if (!anim || clip.empty()) return;
  if (crossfade)
    anim->crossFade(clip, 0.2f);
  else
    anim->play(clip);
}

void PathMover::playWalk() {
  play(walkAnim);
}
void PathMover::playIdle() {
  play(idleAnim);
}

engine::TweenEngine* PathMover::tweens() {
  engine::TweenEngine* t = world().services().tweens;
  // The flag limits the log to one line per mover, however often a move is tried.
  if (!t && !reportedNoTweens_) {
    reportedNoTweens_ = true;
    engine::log(object().name() + ": this world has no tween engine; the path mover cannot move");
  }
  return t;
}

}  // namespace trawler
