#include "engine/core/routine.h"

#include <exception>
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
  auto& p = h.promise();
  if (p.scheduler) {
    const Clock& c = p.scheduler->clock();
    p.suspendedFrame = c.frameCount();
    if (wait.kind == Wait::Kind::GameTime) wait.until = c.preciseTime() + wait.seconds;
    if (wait.kind == Wait::Kind::UnscaledTime) wait.until = c.preciseUnscaledTime() + wait.seconds;
  }
  p.wait = std::move(wait);
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto& p = parent.promise();
  std::shared_ptr<bool> done =
      p.scheduler ? p.scheduler->startChild(p.owner, std::move(child)) : std::make_shared<bool>(true);
  WaitAwaiter w{Wait{Wait::Kind::Condition, 0.0, 0.0, [done] { return *done; }}};
  w.await_suspend(parent);
}

WaitAwaiter nextFrame() { return WaitAwaiter{Wait{Wait::Kind::NextFrame, 0.0, 0.0, {}}}; }
WaitAwaiter seconds(float s) { return WaitAwaiter{Wait{Wait::Kind::GameTime, s, 0.0, {}}}; }
WaitAwaiter realSeconds(float s) { return WaitAwaiter{Wait{Wait::Kind::UnscaledTime, s, 0.0, {}}}; }
WaitAwaiter until(std::function<bool()> condition) {
  return WaitAwaiter{Wait{Wait::Kind::Condition, 0.0, 0.0, std::move(condition)}};
}

}  // namespace engine
