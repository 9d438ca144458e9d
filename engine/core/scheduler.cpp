/*
 * Runs delayed calls by operation name and resumes routines whose waits are over. Both carry a
 * life token, so work for a destroyed component is dropped. A started routine runs at once to its
 * first wait; resumeRoutines then tests it in later frames, and finish destroys its frame and sets
 * the done flag a waiting parent watches. Ended tasks keep their slot until compact, so indexes
 * hold during a pass.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

Scheduler::~Scheduler() {
  clear();
}

void Scheduler::callLater(Component& target, std::string operation, float delaySeconds) {
  // A negative delay counts as 0. The sequence number tells runDueCalls which calls were made
  // during its pass.
  calls_.push(Call{clock_.preciseTime() + std::max(0.0f, delaySeconds), nextSeq_++, &target,
                   target.lifeToken(), std::move(operation)});
}

bool Scheduler::hasPendingCall(const Component& target, std::string_view operation) const {
  // The queue keeps no index by target; this is a rare query.
  auto copy = calls_;
  while (!copy.empty()) {
    const Call& c = copy.top();
    if (c.target == &target && !c.alive.expired() && c.operation == operation) return true;
    copy.pop();
  }
  return false;
}

void Scheduler::runDueCalls() {
  const double now = clock_.preciseTime();
  // Calls queued by the handlers below get this number or a higher one and are put back after the
  // loop. Otherwise an operation that calls itself again with delay 0 would never let the loop
  // end.
  const std::uint64_t firstLater = nextSeq_;
  std::vector<Call> deferred;
  while (!calls_.empty() && calls_.top().due <= now) {
    Call call = calls_.top();
    calls_.pop();
    if (call.seq >= firstLater) {
      deferred.push_back(std::move(call));
      continue;
    }
    if (call.alive.expired()) continue;
    if (!call.target->receive(call.operation, Value{})) {
      log(std::string(call.target->typeName()) + " on " + call.target->object().name() +
          " has no operation named '" + call.operation + "'");
    }
  }
  for (Call& c : deferred) calls_.push(std::move(c));
}

void Scheduler::start(Component& owner, Routine routine, std::string name) {
  Routine::Handle h = routine.release();
  if (!h) return;
  std::unique_ptr<Task> task(new Task());
  task->owner = &owner;
  task->alive = owner.lifeToken();
  task->name = std::move(name);
  task->handle = h;
  task->done = std::allocate_shared<bool>(pool::Allocator<bool>{}, false);
  // Needed before the first resume: a wait reads the clock through the scheduler, and a child is
  // started for the owner.
  h.promise().scheduler = this;
  h.promise().owner = &owner;
  // The routine may start others and make tasks_ grow, but the Task keeps its heap address.
  Task& ref = *task;
  tasks_.push_back(std::move(task));
  resume(ref);
}

std::shared_ptr<bool> Scheduler::startChild(Component* owner, Routine child) {
  if (!owner) return nullptr;
  // The child lands at this index, ahead of any routine it starts itself. An unchanged size means
  // the routine was empty.
  std::size_t before = tasks_.size();
  start(*owner, std::move(child), {});
  if (tasks_.size() == before) return nullptr;
  return tasks_[before]->done;
}

void Scheduler::resume(Task& t) {
  // While this is set, stop and stopAll only mark the task, since a coroutine's frame must not be
  // destroyed while it executes.
  t.running = true;
  t.handle.resume();
  t.running = false;
  if (t.handle.done() || t.stopRequested) finish(t);
}

void Scheduler::finish(Task& t) {
  if (t.handle) t.handle.destroy();
  t.handle = {};
  *t.done = true;
}

bool Scheduler::ready(const Task& t) const {
  const auto& p = t.handle.promise();
  // A routine suspended in frame 10 is first tested in frame 11, even if its wait is already over.
  if (clock_.frameCount() <= p.suspendedFrame) return false;
  switch (p.wait.kind) {
    case Wait::Kind::NextFrame:
      return true;
    case Wait::Kind::GameTime:
      return clock_.preciseTime() >= p.wait.until;
    case Wait::Kind::UnscaledTime:
      return clock_.preciseUnscaledTime() >= p.wait.until;
    case Wait::Kind::Condition:
      return !p.wait.condition || p.wait.condition();
    case Wait::Kind::Watch: {
      // Holding the lock keeps the watched object alive while finished reads it.
      const std::shared_ptr<const void> watched = p.wait.watched.lock();
      return !watched || !p.wait.finished || p.wait.finished(watched.get());
    }
  }
  return true;
}

void Scheduler::resumeRoutines() {
  // Routines started during the loop lie beyond n and have already had their first run. A child
  // sits after its parent, so if it ends here in frame 20, the parent sees that in frame 21.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Task& t = *tasks_[i];
    if (!t.handle) continue;
    if (t.alive.expired()) {
      finish(t);
      continue;
    }
    if (ready(t)) resume(t);
  }
  compact();
}

void Scheduler::compact() {
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const std::unique_ptr<Task>& t) { return !t->handle && !t->running; }),
               tasks_.end());
}

// Stops every routine of the owner with this name. Children are started with an empty name, so
// only stopAll reaches them along with their parent.
void Scheduler::stop(const Component& owner, std::string_view name) {
  for (auto& t : tasks_) {
    if (t->owner != &owner || !t->handle || t->name != name) continue;
    if (t->running)
      t->stopRequested = true;
    else
      finish(*t);
  }
}

void Scheduler::stopAll(const Component& owner) {
  for (auto& t : tasks_) {
    if (t->owner != &owner || !t->handle) continue;
    if (t->running)
      t->stopRequested = true;
    else
      finish(*t);
  }
}

std::size_t Scheduler::routineCount() const {
  return static_cast<std::size_t>(std::count_if(
      tasks_.begin(), tasks_.end(), [](const auto& t) { return t->handle && !t->stopRequested; }));
}

void Scheduler::clear() {
  for (auto& t : tasks_)
    if (t->handle && !t->running) finish(*t);
  tasks_.clear();
  calls_ = {};
}

}  // namespace engine
