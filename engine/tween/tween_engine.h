#pragma once
// The tween engine: a service (World::services().tweens) and the tweens stage of the frame
// (World::stages().tweens). The engine's owner creates it for the world and fills both pointers.
//
// World tweens advance on game time; tweens on UI elements advance on the UI's unscaled clock, so a pause
// panel can slide in while the time scale is 0. Which objects are UI elements is told by the predicate the
// owner installs (the UI toolkit lives above this library); TweenOptions::useUnscaledTime overrides it.
//
// Rules every kind follows:
// - A tween made during a frame takes its first step in that frame's tweens stage with no time passed; one
//   made between frames takes the whole next frame. Tweens run in the order they were made.
// - A tween takes its start values when its delay is over, and then replaces the running tweens of the same
//   property (position, rotation, scale) on the same object. Tweens still in their delay are not replaced, so
//   two moves queued with different delays play in turn.
// - A zero-time tween lands exactly on its target on its first step after the delay; every tween ends with
// its
//   exact end values written.
// - A tween whose object is destroyed ends silently; one whose object is inactive waits until it is active.
// - A tween made with keepAfterComplete stays, complete, after its end (its handle reads done) until it is
//   played again or stopped; path movers play one kept path tween stretch after stretch.
// - Callbacks may start and stop tweens and destroy objects: each stage runs over the tweens that existed
//   when it began, and ended tweens are dropped after it.
// - A steady running tween allocates nothing per frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/services.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_options.h"

namespace engine {

class SceneObject;
class World;

class TweenEngine final : public FrameStage {
 public:
  using UiTest = std::function<bool(const SceneObject&)>;

  explicit TweenEngine(World& world);
  ~TweenEngine() override;
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Decides, when a tween is made, whether its object is a UI element (unscaled clock).
  void setUiTest(UiTest test) { uiTest_ = std::move(test); }

  // Position in options.space, on the axes given.
  TweenHandle moveTo(SceneObject& object, const AxisValues& target, TweenOptions options = {});
  TweenHandle moveTo(SceneObject& object, const glm::vec3& target, TweenOptions options = {});
  // Puts the object on `start` at once; after the delay it moves back to where it was.
  TweenHandle moveFrom(SceneObject& object, const AxisValues& start, TweenOptions options = {});
  TweenHandle moveFrom(SceneObject& object, const glm::vec3& start, TweenOptions options = {});
  TweenHandle moveBy(SceneObject& object, const glm::vec3& offset, TweenOptions options = {});
  // Local scale.
  TweenHandle scaleTo(SceneObject& object, const AxisValues& target, TweenOptions options = {});
  TweenHandle scaleTo(SceneObject& object, const glm::vec3& target, TweenOptions options = {});
  TweenHandle scaleFrom(SceneObject& object, const AxisValues& start, TweenOptions options = {});
  TweenHandle scaleFrom(SceneObject& object, const glm::vec3& start, TweenOptions options = {});
  // A damped swing of the local scale by `amplitude` that returns to the start (see PunchScaleTween).
  TweenHandle punchScale(SceneObject& object, const glm::vec3& amplitude, TweenOptions options = {});
  // Euler degrees in options.space (see RotateTween).
  TweenHandle rotateTo(SceneObject& object, const AxisValues& degrees, TweenOptions options = {});
  TweenHandle rotateTo(SceneObject& object, const glm::vec3& degrees, TweenOptions options = {});
  TweenHandle rotateBy(SceneObject& object, const glm::vec3& degrees, TweenOptions options = {});
  // A number from `from` to `to`, given to the update callbacks every frame; on an object (whose clock it
  // follows and with which it ends) or on none.
  TweenHandle value(SceneObject& object, float from, float to, TweenOptions options = {});
  TweenHandle value(float from, float to, TweenOptions options = {});
  // The position along a path (see PathTween). Fewer than 2 points: logged, and the handle is done.
  PathHandle path(SceneObject& object, PathOptions path, TweenOptions options = {});
  // A move to `target` that turns the object to face its direction of travel over `turnSeconds` (see
  // FacingMoveTween).
  TweenHandle moveToFacing(SceneObject& object, const glm::vec3& target, float turnSeconds,
                           TweenOptions options = {});

  // Adopts a tween of any kind (the kinds above are made this way too). Each tween is adopted once.
  TweenHandle add(std::shared_ptr<Tween> tween);

  // Tweens on the object that have not ended: waiting in their delay, running or paused.
  std::size_t count(const SceneObject& object) const;
  // Every tween that has not ended.
  std::size_t size() const;
  // Stops and removes every tween on the object; with `complete`, each lands on its end and runs its
  // callbacks.
  void stopAll(SceneObject& object, bool complete = false);
  // Only the tweens of one property (the moves: TweenProperty::Position).
  void stopAll(SceneObject& object, TweenProperty property, bool complete = false);
  void pauseAll(SceneObject& object);
  void resumeAll(SceneObject& object);

  void runStage(float gameDelta, float unscaledDelta) override;

 private:
  friend class Tween;
  // Ends, silently, the running tweens of `starting`'s property on its object.
  void replaceRunning(const Tween& starting);
  void dropEnded();

  World& world_;
  UiTest uiTest_;
  std::vector<std::shared_ptr<Tween>> tweens_;  // in the order they were made
  std::vector<std::shared_ptr<Tween>> ended_;   // scratch for dropEnded()
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
