#include "engine/core/routine.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log(std::string("routine ended by an error: ") + e.what());
  } catch (...) {
    log("routine ended by an unknown error");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  std::unique_ptr<Wait> owned(wait);
  wait = nullptr;
  auto& p = h.promise();
  if (p.scheduler) {
    const Clock& c = p.scheduler->clock();
    p.suspendedFrame = c.frameCount();
    if (owned->kind == Wait::Kind::GameTime) owned->until = c.preciseTime() + owned->seconds;
    if (owned->kind == Wait::Kind::UnscaledTime) owned->until = c.preciseUnscaledTime() + owned->seconds;
  }
  p.wait = std::move(*owned);
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto& p = parent.promise();
  std::shared_ptr<bool> done =
      p.scheduler ? p.scheduler->startChild(p.owner, std::move(child)) : std::make_shared<bool>(true);
  WaitAwaiter w{new Wait{Wait::Kind::Condition, 0.0, 0.0, [done] { return *done; }}};
  w.await_suspend(parent);
}

WaitAwaiter nextFrame() { return WaitAwaiter{new Wait{Wait::Kind::NextFrame, 0.0, 0.0, {}}}; }
WaitAwaiter seconds(float s) { return WaitAwaiter{new Wait{Wait::Kind::GameTime, s, 0.0, {}}}; }
WaitAwaiter realSeconds(float s) { return WaitAwaiter{new Wait{Wait::Kind::UnscaledTime, s, 0.0, {}}}; }
WaitAwaiter until(std::function<bool()> condition) {
  return WaitAwaiter{new Wait{Wait::Kind::Condition, 0.0, 0.0, std::move(condition)}};
}

}  // namespace engine
