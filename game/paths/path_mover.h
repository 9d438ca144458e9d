#pragma once
// What the path movers (hoMove, hoMoveCar, iMove) share: the path and its copied waypoints, the stops and
// messages per waypoint, the speed settings, the walk and idle clips, and the checks made before a move
// starts.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/easing.h"
#include "game/paths/message_options.h"
#include "game/paths/mover_types.h"
#include "game/paths/path_manager.h"

namespace engine {
class TweenEngine;
}

namespace trawler {

namespace detail {
// The movers have a setting named onStart, which would hide the start hook of the same name: this base
// overrides the hook once and hands it on as started().
class MoverStartHook : public engine::Component {
 protected:
  void onStart() final { started(); }
  virtual void started() = 0;
};
}  // namespace detail

class PathMover : public detail::MoverStartHook {
 public:
  engine::Ref<PathManager> pathContainer;
  bool onStart = false;  // start moving when the component starts
  bool moveToPath = false;
  bool orientToPath = false;
  float sizeToAdd = 0.0f;          // height added to every waypoint
  std::vector<float> StopAtPoint;  // seconds to stand at each waypoint
  std::vector<MessageOptions> _messages;
  TimeValue timeValue = TimeValue::speed;
  float speed = 5.0f;
  engine::Ease easetype = engine::Ease::Linear;
  LoopType looptype = LoopType::loop;
  std::vector<engine::Ref<engine::Transform>> waypoints;  // copied from the path when a move starts
  int currentPoint = 0;
  bool repeat = false;                   // ping-pong: travelling the path backwards
  engine::Ref<engine::ClipPlayer> anim;  // found on the object or its children at start when unset
  std::string walkAnim;
  std::string idleAnim;
  bool crossfade = false;  // blend into a clip over 0.2 s instead of switching at once

  // The record of messages of a waypoint, with at least messageID + 1 entries; null (logged) for an id
  // outside the path.
  MessageOptions* GetMessageOption(int waypointID, int messageID);

 protected:
  void started() override;

  // Copies the path's waypoints and fits the stops and messages to them. False, logged, when there is no
  // path, fewer than 2 waypoints or a destroyed one; a currentPoint outside the path is logged and reset to
  // 0.
  bool takePath();
  // The messages of waypoint `currentPoint`, sent to this object.
  void sendMessages();
  float stopAt(int waypoint) const;
  // World position of waypoint i raised by sizeToAdd; the object's own position for a destroyed waypoint.
  glm::vec3 waypointPosition(int i) const;
  void playWalk();
  void playIdle();
  // The world's tween engine; null (logged once) when the world has none.
  engine::TweenEngine* tweens();

  // Bumped whenever the move is stopped or started again, so that a routine which called out (messages can
  // stop or restart the mover) can tell that it has been superseded and must end.
  unsigned generation_ = 0;

 private:
  void play(const std::string& clip);
  bool reportedNoTweens_ = false;
};

}  // namespace trawler
