/*
 * Owns the list of live tweens, creates the built-in kinds and advances them once per stage. Every
 * factory goes through add(), which gives the tween its id, clock and place in the list before its
 * created() hook runs. runStage() then steps the tweens in the order they were added; a tween that
 * starts calls back into replaceRunning() to end its rivals. Ending only marks a tween, and the
 * list is compacted after the stepping loop, so callbacks can stop tweens or add new ones
 * meanwhile.
 */
#include "engine/tween/tween_engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/facing_move_tween.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/value_tween.h"

namespace engine {
namespace {

// Movers make a tween for every stretch they play: from the pool.
template <class T, class... Args>
std::shared_ptr<T> makeTween(Args&&... args) {
  // One allocation holds both the tween and its reference count.
  return std::allocate_shared<T>(pool::Allocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace

TweenEngine::TweenEngine(World& world) : world_(world) {}

TweenEngine::~TweenEngine() {
  // A tween kept alive by its maker's shared_ptr must not reach back into a gone engine.
  for (const auto& t : tweens_) t->engine_ = nullptr;
}

// Takes a share in the tween and returns a handle to it. Null gives an empty handle, and a tween
// that already has an engine gives a handle without being listed again.
TweenHandle TweenEngine::add(std::shared_ptr<Tween> tween) {
  if (!tween) {
    log("tween: add() was given no tween");
    return {};
  }
  if (tween->engine_) {
    log("tween: a tween can be added only once");
    return TweenHandle(tween);
  }
  Tween& t = *tween;
  t.engine_ = this;
  t.id_ = nextId_++;
  // runStage() compares this with the current frame to decide whether the first step gets any
  // time.
  t.bornFrame_ = world_.clock().frameCount();
  SceneObject* o = t.object();
  // An explicit option wins. Otherwise the object decides through uiTest_, and a tween without an
  // object, or an engine without a test, uses game time.
  if (t.options_.useUnscaledTime)
    t.unscaled_ = *t.options_.useUnscaledTime;
  else
    t.unscaled_ = o && uiTest_ && uiTest_(*o);
  tweens_.push_back(tween);
  // The list of ended tweens is never longer than this one: it grows with it, not in a later frame.
  if (ended_.capacity() < tweens_.capacity()) ended_.reserve(tweens_.capacity());
  // Last, because the hook may already write to the object or stop the tween. A tween on no object
  // skips it.
  if (o) t.created(o);
  return TweenHandle(tween);
}

TweenHandle TweenEngine::moveTo(SceneObject& object, const AxisValues& target, TweenOptions options) {
  return add(makeTween<AxisTween>(object, AxisTween::Channel::Position, AxisTween::Mode::To, target,
                                  std::move(options)));
}
TweenHandle TweenEngine::moveTo(SceneObject& object, const glm::vec3& target, TweenOptions options) {
  return moveTo(object, AxisValues::all(target), std::move(options));
}
// The object is already on the start values when this returns, even if the options have a delay.
TweenHandle TweenEngine::moveFrom(SceneObject& object, const AxisValues& start, TweenOptions options) {
  return add(makeTween<AxisTween>(object, AxisTween::Channel::Position, AxisTween::Mode::From, start,
                                  std::move(options)));
}
TweenHandle TweenEngine::moveFrom(SceneObject& object, const glm::vec3& start, TweenOptions options) {
  return moveFrom(object, AxisValues::all(start), std::move(options));
}
// All three axes count as given, so an offset of 0 still holds that axis to its start value while
// the tween runs.
TweenHandle TweenEngine::moveBy(SceneObject& object, const glm::vec3& offset, TweenOptions options) {
  return add(makeTween<AxisTween>(object, AxisTween::Channel::Position, AxisTween::Mode::By,
                                  AxisValues::all(offset), std::move(options)));
}
TweenHandle TweenEngine::scaleTo(SceneObject& object, const AxisValues& target, TweenOptions options) {
  return add(makeTween<AxisTween>(object, AxisTween::Channel::Scale, AxisTween::Mode::To, target,
                                  std::move(options)));
}
TweenHandle TweenEngine::scaleTo(SceneObject& object, const glm::vec3& target, TweenOptions options) {
  return scaleTo(object, AxisValues::all(target), std::move(options));
}
TweenHandle TweenEngine::scaleFrom(SceneObject& object, const AxisValues& start, TweenOptions options) {
  return add(makeTween<AxisTween>(object, AxisTween::Channel::Scale, AxisTween::Mode::From, start,
                                  std::move(options)));
}
TweenHandle TweenEngine::scaleFrom(SceneObject& object, const glm::vec3& start, TweenOptions options) {
  return scaleFrom(object, AxisValues::all(start), std::move(options));
}
TweenHandle TweenEngine::punchScale(SceneObject& object, const glm::vec3& amplitude, TweenOptions options) {
  return add(makeTween<PunchScaleTween>(object, amplitude, std::move(options)));
}
TweenHandle TweenEngine::rotateTo(SceneObject& object, const AxisValues& degrees, TweenOptions options) {
  return add(makeTween<RotateTween>(object, RotateTween::Mode::To, degrees, std::move(options)));
}
TweenHandle TweenEngine::rotateTo(SceneObject& object, const glm::vec3& degrees, TweenOptions options) {
  return rotateTo(object, AxisValues::all(degrees), std::move(options));
}
TweenHandle TweenEngine::rotateBy(SceneObject& object, const glm::vec3& degrees, TweenOptions options) {
  return add(
      makeTween<RotateTween>(object, RotateTween::Mode::By, AxisValues::all(degrees), std::move(options)));
}
TweenHandle TweenEngine::value(SceneObject& object, float from, float to, TweenOptions options) {
  return add(makeTween<ValueTween>(&object, from, to, std::move(options)));
}
// Without an object nothing ends this tween when a scene object goes, so an endless loop runs
// until it is stopped.
TweenHandle TweenEngine::value(float from, float to, TweenOptions options) {
  return add(makeTween<ValueTween>(nullptr, from, to, std::move(options)));
}

// Keeps the typed pointer because add() returns a plain TweenHandle. If the path has too few
// points, the handle refers to a tween that has already ended.
PathHandle TweenEngine::path(SceneObject& object, PathOptions path, TweenOptions options) {
  auto tween = makeTween<PathTween>(object, std::move(path), std::move(options));
  add(tween);
  return PathHandle(tween);
}

TweenHandle TweenEngine::moveToFacing(SceneObject& object, const glm::vec3& target, float turnSeconds,
                                      TweenOptions options) {
  return add(makeTween<FacingMoveTween>(object, target, turnSeconds, std::move(options)));
}

// Skips tweens that have ended but still wait in the list to be dropped. Delayed, paused and
// completed kept ones count.
std::size_t TweenEngine::count(const SceneObject& object) const {
  return static_cast<std::size_t>(std::count_if(
      tweens_.begin(), tweens_.end(), [&](const auto& t) { return !t->ended() && t->object() == &object; }));
}

std::size_t TweenEngine::size() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->ended(); }));
}

// Callbacks run from these loops may add tweens (appended, so past `n`) or stop any; the Tween objects stay
// alive until the next stage drops the ended ones, so raw pointers are safe here.
void TweenEngine::stopAll(SceneObject& object, bool complete) {
  // Indexes rather than iterators, since a callback that adds a tween may reallocate the list.
  for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
    Tween* t = tweens_[i].get();
    // Checked at each turn, as an earlier tween's callback may have ended this one. With complete,
    // tweens land in the order they were added, so for two moves to the same axes the later one
    // decides where the object stays.
    if (!t->ended() && t->object() == &object) t->stop(complete);
  }
}

void TweenEngine::stopAll(SceneObject& object, TweenProperty property, bool complete) {
  for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
    Tween* t = tweens_[i].get();
    if (!t->ended() && t->object() == &object && t->property() == property) t->stop(complete);
  }
}

// Affects the tweens listed now, not ones added later. A paused tween in its delay stops counting
// it down.
void TweenEngine::pauseAll(SceneObject& object) {
  for (const auto& t : tweens_)
    if (!t->ended() && t->object() == &object) t->pause();
}

// Unlike play(), this does not restart a completed kept tween.
void TweenEngine::resumeAll(SceneObject& object) {
  for (const auto& t : tweens_)
    if (!t->ended() && t->object() == &object) t->resume();
}

// Called by Tween::start() once the starting tween is itself Running, hence the test that skips
// it. Rivals end where they are, without callbacks, even if paused. Those still in their delay are
// left alone: a move of 1 s and a second one delayed by 1 s play one after the other.
void TweenEngine::replaceRunning(const Tween& starting) {
  const TweenProperty p = starting.property();
  SceneObject* o = starting.object();
  if (p == TweenProperty::None || !o) return;
  for (const auto& t : tweens_) {
    Tween& other = *t;
    if (&other != &starting && other.state_ == Tween::State::Running && other.property() == p &&
        other.object() == o)
      other.state_ = Tween::State::Ended;
  }
}

void TweenEngine::runStage(float gameDelta, float unscaledDelta) {
  const std::uint64_t frame = world_.clock().frameCount();
  bool anyEnded = false;
  // The count is fixed before the loop, so tweens added by callbacks get their first step in the
  // next stage.
  for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
    Tween* t = tweens_[i].get();
    float dt = t->unscaled_ ? unscaledDelta : gameDelta;
    if (!t->seen_) {
      t->seen_ = true;
      // A tween made before this stage gets 0 s but is still stepped, so without a delay it starts
      // and shows its first values this frame. One made after the stage is first seen a frame
      // later and gets that frame's full time.
      if (t->bornFrame_ == frame) dt = 0.0f;  // made earlier in this frame: no time has passed for it
    }
    t->step(dt);
    // Also notices tweens whose object was destroyed or that were replaced after their turn in the
    // previous stage.
    if (t->ended()) anyEnded = true;
  }
  // Waits until the loop is over, since compacting would shift the indices and could destroy a
  // tween that is still needed.
  if (anyEnded) dropEnded();
}

void TweenEngine::dropEnded() {
  // Ended tweens leave the list first and are destroyed after, so whatever their callbacks' captures do on
  // destruction sees a consistent list. The scratch list keeps its capacity: no allocation once warm.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i]->ended()) {
      // Whoever still holds the tween through a shared_ptr then has one with no link to this
      // engine.
      tweens_[i]->engine_ = nullptr;
      ended_.push_back(std::move(tweens_[i]));
    } else {
      // Closes gaps while keeping the order: with B ended in A, B, C, D, C moves to slot 1 and D
      // to slot 2, and kept ends at 3.
      if (kept != i) tweens_[kept] = std::move(tweens_[i]);
      ++kept;
    }
  }
  // Cuts off the emptied slots left behind by the moves.
  tweens_.resize(kept);
  ended_.clear();
}

}  // namespace engine
