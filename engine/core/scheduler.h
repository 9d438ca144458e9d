#pragma once
// Delayed calls by name and routines, both owned by components and dropped with them.
#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Clock;

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Delayed calls: due at game time now + delay; run in due order, then in scheduling order.
  void callLater(Component& target, std::string operation, float delaySeconds);
  bool hasPendingCall(const Component& target, std::string_view operation) const;
  std::size_t pendingCalls() const { return calls_.size(); }
  // Runs the calls due now. Calls scheduled while it runs wait for a later pass.
  void runDueCalls();

  // Routines. start() runs the routine to its first wait at once.
  void start(Component& owner, Routine routine, std::string name);
  void stop(const Component& owner, std::string_view name);
  void stopAll(const Component& owner);
  std::size_t routineCount() const;
  // Resumes every routine whose wait is over, once.
  void resumeRoutines();

  // Drops everything (world teardown).
  void clear();

  const Clock& clock() const { return clock_; }
  // The child's flag, set when it ends; null when it never started.
  std::shared_ptr<bool> startChild(Component* owner, Routine child);

 private:
  struct Call {
    double due;
    std::uint64_t seq;
    Component* target;
    LifeWatch alive;
    std::string operation;
  };
  struct Later {
    bool operator()(const Call& a, const Call& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  struct Task {
    Component* owner;
    LifeWatch alive;
    std::string name;
    Routine::Handle handle;
    std::shared_ptr<bool> done;
    bool stopRequested = false;
    bool running = false;

    ENGINE_POOLED_OBJECT
  };
  bool ready(const Task& t) const;
  void resume(Task& t);
  void finish(Task& t);
  void compact();

  const Clock& clock_;
  std::priority_queue<Call, std::vector<Call>, Later> calls_;
  std::uint64_t nextSeq_ = 0;
  std::vector<std::unique_ptr<Task>> tasks_;
};

}  // namespace engine
