/*
 * Forwards each handle call to its tween through a weak pointer, locked just for that call, so a
 * handle may outlive its tween. Once the lock fails, the tween reads as done and commands do
 * nothing. tweenDone() turns the same done test into a wait.
 */
#include "engine/tween/tween_handle.h"

#include "engine/tween/tween.h"

namespace engine {

// The id is a copy, so the handle still converts to true after its tween is gone; done() tells
// whether it has finished.
TweenHandle::TweenHandle(const std::shared_ptr<Tween>& tween) : tween_(tween), id_(tween ? tween->id() : 0) {}

bool TweenHandle::done() const {
  const std::shared_ptr<Tween> t = tween_.lock();
  return !t || t->ended() || t->completed();
}

bool TweenHandle::isPlaying() const {
  const std::shared_ptr<Tween> t = tween_.lock();
  return t && !t->ended() && !t->completed() && !t->paused();
}

bool TweenHandle::isPaused() const {
  const std::shared_ptr<Tween> t = tween_.lock();
  return t && !t->ended() && t->paused();
}

void TweenHandle::pause() const {
  if (const std::shared_ptr<Tween> t = tween_.lock()) t->pause();
}

void TweenHandle::resume() const {
  if (const std::shared_ptr<Tween> t = tween_.lock()) t->resume();
}

void TweenHandle::play() const {
  if (const std::shared_ptr<Tween> t = tween_.lock()) t->play();
}

void TweenHandle::stop(bool complete) const {
  if (const std::shared_ptr<Tween> t = tween_.lock()) t->stop(complete);
}

void TweenHandle::setTimeScale(float scale) const {
  if (const std::shared_ptr<Tween> t = tween_.lock()) t->setTimeScale(scale);
}

WaitAwaiter tweenDone(const TweenHandle& handle) {
  // A watch rather than a condition: no captures to allocate for every stretch a mover plays.
  const std::shared_ptr<Tween> tween = handle.lock();
  // With an empty handle or a dropped tween there is nothing to watch, so the wait is just one
  // frame.
  if (!tween) return nextFrame();
  return untilFinished(std::shared_ptr<const void>(tween), [](const void* t) {
    const Tween& watched = *static_cast<const Tween*>(t);
    return watched.ended() || watched.completed();
  });
}

}  // namespace engine
