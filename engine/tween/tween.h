#pragma once
// One tween: the timing every kind shares (delay, cycles, pause, time scale, callbacks). A kind derives from
// Tween and says how it takes its start values and writes its progress. The engine advances it once a frame.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/tween/tween_options.h"

namespace engine {

class SceneObject;
class TweenEngine;

// What a tween drives on its object. A tween that starts replaces the running tweens of the same property on
// the same object; None (value tweens) replaces nothing.
enum class TweenProperty { None, Position, Rotation, Scale };

class Tween {
 public:
  enum class State {
    Waiting,  // in its delay (or created paused and not yet played)
    Running,
    Completed,  // reached its end and kept (keepAfterComplete): play() runs it again
    Ended,      // completed, stopped or replaced: gone from the engine after the next stage
  };

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  std::uint64_t id() const { return id_; }
  State state() const { return state_; }
  // Ended, or its object has been destroyed (it then ends silently).
  bool ended() const;
  bool completed() const { return state_ == State::Completed; }
  bool paused() const { return paused_; }
  bool unscaled() const { return unscaled_; }
  // The tweened object while it lives; null for a tween on no object.
  SceneObject* object() const;
  const TweenOptions& options() const { return options_; }
  float duration() const { return duration_; }

  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  // Resumes; a completed kept tween runs again from its start (without a new delay).
  void play();
  void setTimeScale(float scale);
  // Ends the tween. With `complete`, it first lands on its end values and runs its update and completion
  // callbacks (a tween still in its delay starts for that); without, it ends where it is, silently.
  void stop(bool complete = false);

  virtual TweenProperty property() const { return TweenProperty::None; }

 protected:
  // `object` may be null for a tween on no object.
  Tween(SceneObject* object, TweenOptions options);

  // Once, when the engine adopts the tween (a move-from puts its object at the start here).
  virtual void created(SceneObject* /*object*/) {}
  // At the end of the delay: take the start values (a speed-based tween's duration follows from extent()).
  virtual void begin(SceneObject* object) = 0;
  // Writes the state at eased progress f (outside [0, 1] for overshooting easings); returns the value the
  // update callback receives.
  virtual float apply(SceneObject* object, float f) = 0;
  // Writes the exact end values (atEnd) or start values; returns the update callback's value there.
  virtual float land(SceneObject* object, bool atEnd) = 0;

  void setDuration(float seconds);
  void setEase(Ease e) { options_.ease = e; }
  // How far a speed-based tween travels, in the units of its speed; asked at its start, after begin().
  virtual float extent() const { return 0.0f; }
  // Seconds to cover `distance` at the options' speed (a bad speed is reported and gives 0).
  float speedDuration(float distance) const;
  // Back to the start: progress 0, first cycle.
  void rewind();
  // Seconds into the current cycle, on this tween's clock (for kinds that do something over time rather than
  // over eased progress, such as turning over a given time).
  float elapsed() const { return elapsed_; }

 private:
  friend class TweenEngine;

  // One frame of `dt` seconds of this tween's clock.
  void step(float dt);
  void start(SceneObject* o);
  void advance(SceneObject* o);
  void finish(SceneObject* o);
  void report(SceneObject* o, float value);
  void complete(SceneObject* o);
  bool forward(std::int64_t cycle) const;
  SceneObject* messageTarget(SceneObject* o) const;

  TweenEngine* engine_ = nullptr;
  Ref<SceneObject> object_;
  bool hasObject_ = false;
  bool hasMessageTarget_ = false;
  TweenOptions options_;
  State state_ = State::Waiting;
  bool paused_ = false;
  bool unscaled_ = false;
  bool seen_ = false;
  std::uint64_t id_ = 0;
  std::uint64_t bornFrame_ = 0;
  float duration_ = 0.0f;
  float delayLeft_ = 0.0f;
  float elapsed_ = 0.0f;  // within the current cycle
  float timeScale_ = 1.0f;
  std::int64_t cycle_ = 0;
  std::int64_t cycles_ = 1;  // 0: until stopped
  mutable bool speedReported_ = false;
};

}  // namespace engine
