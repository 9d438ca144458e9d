/*
 * Connects co_await to the scheduler. The wait functions describe a wait on the heap,
 * await_suspend moves it into the routine's promise, and the scheduler tests it there in later
 * frames. Awaiting a child starts it as a task of the same owner and then watches its done flag.
 */
#include "engine/core/routine.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace engine {

// The exception stops here, so the routine ends as if it had returned; the rethrow only recovers
// the type for the message.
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
  // The awaiter has no destructor to free the Wait, so ownership is taken here and its pointer
  // cleared.
  std::unique_ptr<Wait> owned(wait);
  wait = nullptr;
  auto& p = h.promise();
  if (p.scheduler) {
    const Clock& c = p.scheduler->clock();
    p.suspendedFrame = c.frameCount();
    // The delay becomes a deadline before the wait moves into the promise: at time 12.0,
    // seconds(0.5f) gives until = 12.5.
    if (owned->kind == Wait::Kind::GameTime) owned->until = c.preciseTime() + owned->seconds;
    if (owned->kind == Wait::Kind::UnscaledTime) owned->until = c.preciseUnscaledTime() + owned->seconds;
  }
  p.wait = std::move(*owned);
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto& p = parent.promise();
  // The child runs to its first wait inside this call. A null result leaves nothing to watch,
  // which counts as finished at the next test.
  const std::shared_ptr<const bool> done =
      p.scheduler ? p.scheduler->startChild(p.owner, std::move(child)) : nullptr;
  // The child's flag lives as long as its task: gone or set, the child has ended.
  untilFinished(done, [](const void* flag) { return *static_cast<const bool*>(flag); }).await_suspend(parent);
}

namespace {
WaitAwaiter waitFor(Wait::Kind kind, double s = 0.0) {
  auto* w = new Wait;
  w->kind = kind;
  w->seconds = s;
  return WaitAwaiter{w};
}
}  // namespace

WaitAwaiter nextFrame() {
  return waitFor(Wait::Kind::NextFrame);
}
WaitAwaiter seconds(float s) {
  return waitFor(Wait::Kind::GameTime, s);
}
WaitAwaiter realSeconds(float s) {
  return waitFor(Wait::Kind::UnscaledTime, s);
}
WaitAwaiter until(std::function<bool()> condition) {
  WaitAwaiter a = waitFor(Wait::Kind::Condition);
  a.wait->condition = std::move(condition);
  return a;
}
WaitAwaiter untilFinished(std::weak_ptr<const void> watched, bool (*finished)(const void*)) {
  WaitAwaiter a = waitFor(Wait::Kind::Watch);
  a.wait->watched = std::move(watched);
  a.wait->finished = finished;
  return a;
}

}  // namespace engine
