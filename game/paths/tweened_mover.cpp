/*
 * Moves an object along its waypoints with one path tween at a time, played in stretches from
 * point to point. Move puts the object on the path, NextWaypoint walks one pass, and ReachedEnd
 * prepares the next pass and hands back to it, or ends the run in none mode. The three share the
 * points, the tween and the waiting flag in state_. Within a pass the tween runs from point p to p
 * + 1 of wpPos, while currentPoint names the waypoint reached, so ping-pong and random order come
 * from rearranging wpPos. StartMove and Stop both retire the old run through endRun.
 */
#include "game/paths/tweened_mover.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"

namespace trawler {
namespace {

engine::AxisMask mask(Axis axes) {
  return {hasAxis(axes, Axis::X), hasAxis(axes, Axis::Y), hasAxis(axes, Axis::Z)};
}

}  // namespace

void TweenedMover::onCreate() {
  // A default-constructed mt19937 has a fixed seed, so without this the movers would all draw the
  // same sequence for their shuffles.
  state_.rand.seed(
      static_cast<std::mt19937::result_type>(engine::Random::range(0, std::numeric_limits<int>::max())));
}

void TweenedMover::started() {
  PathMover::started();
  if (onStart) StartMove();
}

// --- operations ------------------------------------------------------------------------------------------

void TweenedMover::StartMove() {
  if (!takePath()) return;
  // A second start while moving starts over rather than running two moves against each other.
  endRun();
  // Held for the whole run: tweens are built with this value, and later speed changes become a
  // time scale relative to it.
  state_.originSpeed = speed;
  startRoutine(Move(generation_), "Move");
}

// The old run ends before the waypoints are swapped, since its routines read them. The index
// returns to 0 because the old one may lie beyond the end of the new path. A null path leaves the
// waypoint list empty.
void TweenedMover::SetPath(PathManager* newPath) {
  Stop();
  pathContainer = newPath;
  waypoints = newPath ? newPath->waypoints : std::vector<engine::Ref<engine::Transform>>{};
  currentPoint = 0;
  StartMove();
}

void TweenedMover::Stop() {
  endRun();
  if (engine::TweenEngine* t = tweens()) t->stopAll(object());
  playIdle();
}

// Puts the object on the first waypoint and leaves it there until another StartMove. If the path
// or its first waypoint is gone, the object stays where it is, though the run has ended and
// currentPoint is 0.
void TweenedMover::Reset() {
  Stop();
  currentPoint = 0;
  if (!pathContainer || pathContainer->waypoints.empty() || !pathContainer->waypoints.front()) return;
  const glm::vec3 first = pathContainer->waypoints.front()->position() + glm::vec3(0.0f, sizeToAdd, 0.0f);
  place(local && transform().parent() ? transform().parent()->inverseTransformPoint(first) : first);
}

// The flag holds the routines between stretches, and pauseAll holds a stretch already playing.
// Only Resume clears the flag; Stop and StartMove leave it set.
void TweenedMover::Pause() {
  state_.waiting = true;
  if (engine::TweenEngine* t = tweens()) t->pauseAll(object());
  playIdle();
}

void TweenedMover::Resume() {
  state_.waiting = false;
  if (engine::TweenEngine* t = tweens()) t->resumeAll(object());
  playWalk();
}

void TweenedMover::ChangeSpeed(float value) {
  const bool timeMode = timeValue == TimeValue::time;
  // Zero is refused in time mode because the value becomes a divisor below; in speed mode it gives
  // a time scale of 0, which holds the object still.
  if (!std::isfinite(value) || value < 0.0f || (timeMode && value == 0.0f)) {
    engine::log(object().name() + ": ChangeSpeed needs " +
                (timeMode ? "a path time above 0 seconds" : "a speed of 0 or more units per second") +
                ", got " + std::to_string(value) + "; the speed stays " + std::to_string(speed));
    return;
  }
  speed = value;
  if (!state_.tween) return;
  // The scale is taken from originSpeed rather than the previous speed, so repeated changes do not
  // compound. From 5 to 10, speed mode gives 10 / 5 = 2, twice as fast; time mode gives 5 / 10 =
  // 0.5, as the path now takes twice as long.
  state_.tween.setTimeScale(timeMode ? state_.originSpeed / value : value / state_.originSpeed);
}

bool TweenedMover::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<TweenedMover> ops{
      {"StartMove", &TweenedMover::StartMove},
      {"Stop", &TweenedMover::Stop},
      {"Reset", &TweenedMover::Reset},
      {"Pause", &TweenedMover::Pause},
      {"Resume", &TweenedMover::Resume},
      {"ChangeSpeed", &TweenedMover::ChangeSpeed},
      {"SetPath", [](TweenedMover& self, const engine::Value& arg) {
         engine::SceneObject* path = arg.object();
         self.SetPath(path ? path->getComponentInChildren<PathManager>() : nullptr);
       }}};
  return ops.call(*this, op, v);
}

// --- routines --------------------------------------------------------------------------------------------

engine::Routine TweenedMover::Move(unsigned generation) {
  if (moveToPath) {
    if (carStartForWait > 0.0f) co_await engine::seconds(carStartForWait);
    // Glide from where the object stands to the first waypoint; the next waypoints only shape the curve.
    const int k = std::min(static_cast<int>(waypoints.size()), 4);
    // With four or more waypoints this gives the object's position followed by waypoints 0, 1 and
    // 2, so index 1, where the glide ends, is the first waypoint.
    state_.wpPos.assign(1, position());
    for (int i = 1; i < k; ++i) state_.wpPos.push_back(point(i - 1));
    CreateTween();
    if (!tweenAlive()) co_return;
    state_.tween.restrict(-1, 1);
    state_.tween.play();
    co_await engine::tweenDone(state_.tween);
    if (!tweenAlive()) co_return;  // killed on the way: the mover stands where it is
    // Cleared so that a later StartMove does not glide again; wpPos still holds the glide's points
    // and is refilled before the real tween is built.
    moveToPath = false;
    killTween();
    InitWaypoints();
  } else {
    InitWaypoints();
    place(state_.wpPos[static_cast<std::size_t>(currentPoint)]);
    if (orientToPath && currentPoint < static_cast<int>(state_.wpPos.size()) - 1)
      face(state_.wpPos[static_cast<std::size_t>(currentPoint) + 1]);
  }
  if (looptype == LoopType::random) {
    startRoutine(ReachedEnd(generation), "ReachedEnd");  // shuffles, then starts the pass
    co_return;
  }
  CreateTween();
  startRoutine(NextWaypoint(generation), "NextWaypoint");
}

engine::Routine TweenedMover::NextWaypoint(unsigned generation) {
  const int n = static_cast<int>(state_.wpPos.size());
  // The last point's messages and stop belong to this pass in `none` and `loop` modes; ping-pong and random
  // passes leave them to the next pass, which starts there.
  const bool endsHere = looptype == LoopType::none || looptype == LoopType::loop;
  for (int p = 0; p < n; ++p) {
    const bool last = p == n - 1;
    if (last && !endsHere) break;
    sendMessages();
    if (generation != generation_) co_return;  // a message stopped or restarted the mover
    if (const float stop = stopAt(currentPoint); stop > 0.0f) {
      state_.tween.pause();
      playIdle();
      // A pause cuts the stop short, and the remainder is not made up: at a waypoint before the
      // last, a 3 second stop paused after 1 second ends there, and the mover leaves as soon as it
      // is resumed.
      const double until = world().clock().preciseTime() + stop;
      while (!state_.waiting && world().clock().preciseTime() < until) co_await engine::nextFrame();
    }
    if (last) break;
    while (state_.waiting) co_await engine::nextFrame();
    playWalk();
    if (!tweenAlive()) co_return;  // killed: the mover stands where it is
    state_.tween.restrict(p, p + 1);
    state_.tween.play();
    co_await engine::tweenDone(state_.tween);
    if (!tweenAlive()) co_return;
    // Only the waypoint index runs backwards on a ping-pong return; p still counts up, because
    // wpPos was reversed. With 4 waypoints the return goes p 0, 1, 2, 3 while currentPoint goes 3,
    // 2, 1, 0.
    if (repeat) {
      --currentPoint;
    } else if (looptype == LoopType::random) {
      ++state_.rndIndex;
      currentPoint = state_.rndArray[static_cast<std::size_t>(state_.rndIndex)];
    } else {
      ++currentPoint;
    }
  }
  startRoutine(ReachedEnd(generation), "ReachedEnd");
}

engine::Routine TweenedMover::ReachedEnd(unsigned generation) {
  switch (looptype) {
    case LoopType::none:
      killTween();
      playIdle();
      restedAtEnd();
      co_return;
    case LoopType::loop:
      loopEnded();
      if (closePath) {
        // The closing stretch, back to the first waypoint.
        if (!tweenAlive()) co_return;
        playWalk();
        state_.tween.restrict(currentPoint, -1);
        state_.tween.play();
        co_await engine::tweenDone(state_.tween);
        if (!tweenAlive()) co_return;
      }
      // Without closePath the next pass starts on the first waypoint: the object jumps there.
      currentPoint = 0;
      break;
    case LoopType::pingPong:
      killTween();
      if (repeat) {
        InitWaypoints();
        repeat = false;
      } else {
        repeat = true;
        const int count = static_cast<int>(waypoints.size());
        state_.wpPos.resize(waypoints.size());
        for (int i = 0; i < count; ++i) state_.wpPos[static_cast<std::size_t>(i)] = point(count - 1 - i);
      }
      CreateTween();
      break;
    case LoopType::random:
      shuffle();
      CreateTween();
      break;
  }
  startRoutine(NextWaypoint(generation), "NextWaypoint");
}

// --- helpers ---------------------------------------------------------------------------------------------

void TweenedMover::shuffle() {
  state_.rndIndex = 0;
  InitWaypoints();
  killTween();
  std::vector<glm::vec3>& pos = state_.wpPos;
  std::vector<int>& index = state_.rndArray;
  index.resize(pos.size());
  std::iota(index.begin(), index.end(), 0);
  // Fisher-Yates from the back: slot m - 1 takes a random entry from 0 to m - 1 and is then final.
  for (int m = static_cast<int>(pos.size()); m >= 2; --m) {
    const auto j = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, m - 1)(state_.rand));
    const auto top = static_cast<std::size_t>(m - 1);
    std::swap(pos[top], pos[j]);
    std::swap(index[top], index[j]);
  }
  // Each pass starts where the object stands.
  const auto at = std::find(index.begin(), index.end(), currentPoint);
  if (at == index.end()) return;
  // With currentPoint 2 and a shuffled index of 3, 0, 2, 1, i is 2 and the swap gives 2, 0, 3, 1.
  const auto i = static_cast<std::size_t>(at - index.begin());
  std::swap(pos[i], pos[0]);
  std::swap(index[i], index[0]);
}

void TweenedMover::InitWaypoints() {
  state_.wpPos.resize(waypoints.size());
  for (std::size_t i = 0; i < waypoints.size(); ++i) state_.wpPos[i] = point(static_cast<int>(i));
}

void TweenedMover::CreateTween() {
  playWalk();
  killTween();
  engine::TweenEngine* engine = tweens();
  if (!engine) return;
  const bool bySpeed = timeValue == TimeValue::speed;
  engine::PathOptions path{
      .points = engine::PathPoints(state_.wpPos.begin(), state_.wpPos.end()),
      .shape = pathtype == PathType::linear ? engine::PathShape::Linear : engine::PathShape::Curved,
      .closed = closePath,
      .orientToPath = orientToPath,
      .lookAhead = lookAhead,
      .lockRotation = mask(lockAxis),
      .lockPosition = mask(lockPosition)};
  // The time field is units per second when speedBased is set, otherwise seconds for the path. The
  // chosen easing counts only in time mode. The tween starts paused because the routines pick each
  // stretch first, and is kept after completion so that later stretches can reuse it.
  engine::TweenOptions options{.time = state_.originSpeed,
                               .speedBased = bySpeed,
                               .ease = bySpeed ? engine::Ease::Linear : easetype,
                               .space = local ? engine::Space::Local : engine::Space::World,
                               .startPaused = true,
                               .keepAfterComplete = true};
  state_.tween = engine->path(object(), std::move(path), std::move(options));
  // A new tween knows only originSpeed, so a speed changed earlier in the run has to be applied
  // again.
  if (speed != state_.originSpeed) ChangeSpeed(speed);
}

void TweenedMover::killTween() {
  state_.tween.stop();
  state_.tween = {};
}

bool TweenedMover::tweenAlive() const {
  const std::shared_ptr<engine::Tween> t = state_.tween.lock();
  return t && !t->ended();
}

// The generation changes so that a NextWaypoint that got here through one of its own messages
// sees, once sendMessages returns, that its run is over.
void TweenedMover::endRun() {
  ++generation_;
  stopAllRoutines();
  killTween();
}

glm::vec3 TweenedMover::point(int waypoint) const {
  const glm::vec3 p = waypointPosition(waypoint);
  const engine::Transform* parent = transform().parent();
  return local && parent ? parent->inverseTransformPoint(p) : p;
}

glm::vec3 TweenedMover::position() const {
  return local ? transform().localPosition() : transform().position();
}

void TweenedMover::place(const glm::vec3& p) {
  if (local)
    transform().setLocalPosition(p);
  else
    transform().setPosition(p);
}

// lookAt works on world positions, so a local point is first taken back out of the parent's space.
// A target equal to the object's position gives no direction and is skipped.
void TweenedMover::face(const glm::vec3& p) {
  const engine::Transform* parent = transform().parent();
  const glm::vec3 target = local && parent ? parent->transformPoint(p) : p;
  if (target != transform().position()) transform().lookAt(target);
}

}  // namespace trawler
