#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_engine.h"

namespace engine {
namespace {

// Times come from scenes and code; a bad one is reported and read as 0 rather than stalling the tween.
float checkedSeconds(float s, const char* what) {
  if (std::isfinite(s) && s >= 0.0f) return s;
  log(std::string("tween: ") + what + " must be a finite number of seconds >= 0, got " + std::to_string(s) +
      "; using 0");
  return 0.0f;
}

}  // namespace

Tween::Tween(SceneObject* object, TweenOptions options)
    : object_(object),
      hasObject_(object != nullptr),
      hasMessageTarget_(static_cast<bool>(options.messageTarget)),
      options_(std::move(options)) {
  // A speed-based tween knows its duration only when it starts and knows how far it goes.
  duration_ = options_.speedBased ? 0.0f : checkedSeconds(options_.time, "time");
  delayLeft_ = checkedSeconds(options_.delay, "delay");
  cycles_ = options_.loop == TweenLoop::None ? 1 : std::max(0, options_.loopCount);
  paused_ = options_.startPaused;
}

bool Tween::ended() const {
  return state_ == State::Ended || (hasObject_ && !object());
}

SceneObject* Tween::object() const {
  SceneObject* o = object_.get();
  return o && !o->destroyQueued() ? o : nullptr;
}

void Tween::setTimeScale(float scale) {
  if (!std::isfinite(scale)) {
    log("tween: time scale must be a finite number, got " + std::to_string(scale) + "; left at " +
        std::to_string(timeScale_));
    return;
  }
  timeScale_ = std::max(0.0f, scale);
}

void Tween::setDuration(float seconds) {
  duration_ = checkedSeconds(seconds, "duration");
}

float Tween::speedDuration(float distance) const {
  const float speed = options_.time;
  if (!(std::isfinite(speed) && speed > 0.0f)) {
    if (speedReported_) return 0.0f;
    speedReported_ = true;
    log("tween: speed must be a finite number > 0 of units per second, got " + std::to_string(speed) +
        "; the tween lands at once");
    return 0.0f;
  }
  return std::abs(distance) / speed;
}

void Tween::rewind() {
  elapsed_ = 0.0f;
  cycle_ = 0;
}

void Tween::play() {
  paused_ = false;
  if (state_ != State::Completed) return;
  rewind();
  state_ = State::Running;
}

void Tween::step(float dt) {
  if (state_ != State::Waiting && state_ != State::Running) return;
  SceneObject* o = object();
  if (hasObject_ && !o) {  // the object was destroyed: end without callbacks
    state_ = State::Ended;
    return;
  }
  // Tweens belong to their object: they wait while it is inactive, like its other behaviour.
  if (paused_ || (o && !o->activeInHierarchy())) return;
  dt *= timeScale_;
  if (state_ == State::Waiting) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0f) return;
    dt = -delayLeft_;  // the part of this frame after the delay counts
    delayLeft_ = 0.0f;
    start(o);
    if (state_ != State::Running) return;
  }
  elapsed_ += dt;
  advance(o);
}

void Tween::start(SceneObject* o) {
  state_ = State::Running;
  // Replacing at the start, not at creation, lets queued tweens on one property play in turn.
  if (engine_) engine_->replaceRunning(*this);
  begin(o);
  if (options_.speedBased) duration_ = speedDuration(extent());
}

void Tween::advance(SceneObject* o) {
  if (duration_ <= 0.0f) {
    if (cycles_ != 0) {
      finish(o);
      return;
    }
    // An endless zero-length loop plays one cycle per update.
    const float v = land(o, forward(cycle_));
    ++cycle_;
    report(o, v);
    return;
  }
  if (elapsed_ >= duration_) {
    const double passed = std::floor(static_cast<double>(elapsed_) / duration_);
    if (cycles_ != 0 && static_cast<double>(cycle_) + passed >= static_cast<double>(cycles_)) {
      finish(o);
      return;
    }
    cycle_ += static_cast<std::int64_t>(std::min(passed, 1e15));
    elapsed_ = std::clamp(std::fmod(elapsed_, duration_), 0.0f, duration_);
  }
  float t = elapsed_ / duration_;
  if (!forward(cycle_)) t = 1.0f - t;
  report(o, apply(o, ease(options_.ease, t)));
}

void Tween::finish(SceneObject* o) {
  if (cycles_ != 0) cycle_ = cycles_ - 1;
  const float v = land(o, forward(cycle_));
  report(o, v);
  if (state_ != State::Running) return;  // an update callback stopped or completed it
  state_ = options_.keepAfterComplete ? State::Completed : State::Ended;
  complete(o);
}

void Tween::report(SceneObject* o, float value) {
  if (options_.onUpdate) options_.onUpdate(value);
  if (state_ != State::Running || options_.onUpdateMessage.empty()) return;
  if (SceneObject* target = messageTarget(o)) target->sendMessage(options_.onUpdateMessage, Value(value));
}

void Tween::complete(SceneObject* o) {
  if (options_.onComplete) options_.onComplete();
  if (options_.onCompleteMessage.empty()) return;
  if (SceneObject* target = messageTarget(o)) target->sendMessage(options_.onCompleteMessage);
}

bool Tween::forward(std::int64_t cycle) const {
  return options_.loop != TweenLoop::PingPong || cycle % 2 == 0;
}

SceneObject* Tween::messageTarget(SceneObject* o) const {
  if (!hasMessageTarget_) return o;
  SceneObject* t = options_.messageTarget.get();
  return t && !t->destroyQueued() ? t : nullptr;
}

void Tween::stop(bool complete) {
  if (state_ == State::Ended) return;
  SceneObject* o = object();
  // A completed kept tween has already landed and called back.
  if (!complete || state_ == State::Completed || (hasObject_ && !o)) {
    state_ = State::Ended;
    return;
  }
  if (state_ == State::Waiting) {
    delayLeft_ = 0.0f;
    start(o);
    if (state_ != State::Running) return;
  }
  finish(o);
}

}  // namespace engine
