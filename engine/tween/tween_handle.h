#pragma once
// A handle to one tween, to stop, pause, resume and query it, and to wait for it from a routine:
//   TweenHandle h = tweens.moveTo(panel, {.y = 0.0f}, {.time = 0.5f});
//   co_await tweenDone(h);
// The handle does not keep the tween alive: once the tween ends and the engine drops it, the handle reads
// done. It can be captured by a condition too, but GCC 12 miscompiles a capturing lambda written inside the
// co_await expression itself (its captures are destroyed twice): name the lambda first, then co_await
// until(named).
#include <cstdint>
#include <memory>

#include "engine/core/routine.h"

namespace engine {

class Tween;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(const std::shared_ptr<Tween>& tween);

  // Completed (kept or not), stopped, replaced, or its object destroyed. An empty handle is done.
  bool done() const;
  bool isDone() const { return done(); }
  // Not done and not paused (a tween in its delay is playing).
  bool isPlaying() const;
  bool isPaused() const;

  void pause() const;
  void resume() const;
  // Resumes; a completed kept tween runs again from its start.
  void play() const;
  // See Tween::stop: with `complete`, it lands on its end values and runs its callbacks first.
  void stop(bool complete = false) const;
  // Scales this tween's clock (1 = normal, 0 = frozen).
  void setTimeScale(float scale) const;

  // 0 for an empty handle.
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

  // The tween while the engine holds it (for handles of particular kinds).
  std::shared_ptr<Tween> lock() const { return tween_.lock(); }

 private:
  std::weak_ptr<Tween> tween_;
  std::uint64_t id_ = 0;
};

// Waits until the tween is done (tested once a frame from the next frame on).
WaitAwaiter tweenDone(const TweenHandle& handle);

}  // namespace engine
