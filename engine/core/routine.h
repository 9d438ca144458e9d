#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the frame loop after what they wait for.
//   Routine Boat::blink() { while (true) { co_await seconds(0.5f); toggle(); } }
//   startRoutine(blink(), "blink");
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/block_pool.h"

namespace engine {

class Component;
class Scheduler;

struct Wait {
  // Watch: until the watched object is gone or `finished` says it is (a tween, a child routine), without a
  // condition's captures to allocate.
  enum class Kind { NextFrame, GameTime, UnscaledTime, Condition, Watch };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;  // relative, turned into `until` when the routine suspends
  double until = 0.0;
  std::function<bool()> condition;
  std::weak_ptr<const void> watched;
  bool (*finished)(const void*) = nullptr;

  ENGINE_POOLED_OBJECT
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::uint64_t suspendedFrame = 0;
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Routine frames come and go with every waypoint and haul: from the pool.
    static void* operator new(std::size_t bytes) { return pool::allocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { pool::release(frame, bytes); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(h_); }

  // co_await child(): the child runs as a routine of the same owner; the caller resumes after it ends.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle h_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

// The awaiter carries only a pointer, so it is trivially destructible: g++ 12 may destroy temporaries of a
// co_await expression twice, which must not free what the wait holds (a condition's captures). The wait moves
// into the routine's promise when it suspends.
struct WaitAwaiter {
  Wait* wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Until the next frame.
WaitAwaiter nextFrame();
// Game-time seconds: frozen while the time scale is 0. A wait of 0 lasts until the next frame.
WaitAwaiter seconds(float s);
// Unscaled seconds, for what must run while the game is paused.
WaitAwaiter realSeconds(float s);
// Until the condition holds, tested once a frame from the next frame on.
WaitAwaiter until(std::function<bool()> condition);
// Until `watched` is gone or finished(watched) holds, tested the same way.
WaitAwaiter untilFinished(std::weak_ptr<const void> watched, bool (*finished)(const void*));

}  // namespace engine
