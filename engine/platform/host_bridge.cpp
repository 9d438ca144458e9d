/*
 * Carries calls out to the host and its answers back in. Outgoing calls all pass through invoke,
 * which stops every exception there; answers wait in queue_ under mutex_ until deliverPending
 * sends them. The lock covers the queue alone and is not held while host code or a message handler
 * runs, so both are free to call deliver.
 */
#include "engine/platform/host_bridge.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

HostBridge::HostBridge(std::unique_ptr<HostApplication> host) : host_(std::move(host)) {}

HostBridge::~HostBridge() = default;

void HostBridge::call(std::string_view method) noexcept {
  invoke(method, {});
}

void HostBridge::call(std::string_view method, std::string_view a, std::string_view b,
                      std::string_view c) noexcept {
  try {
    invoke(method, {std::string(a), std::string(b), std::string(c)});
  } catch (...) {
    // Out of memory building the arguments: the call is dropped like any other host failure.
  }
}

void HostBridge::invoke(std::string_view method, std::vector<std::string> args) noexcept {
  if (!host_) return;
  try {
    host_->call(std::string(method), args, *this);
  } catch (const std::exception& e) {
    // Building the message can throw as well, and an exception leaving a noexcept function would
    // end the program.
    try {
      log("host call " + std::string(method) + " failed: " + e.what());
    } catch (...) {
    }
  } catch (...) {
    try {
      log("host call " + std::string(method) + " failed");
    } catch (...) {
    }
  }
}

void HostBridge::deliver(std::string objectName, std::string operation, std::string argument) {
  std::lock_guard lock(mutex_);
  queue_.push_back({std::move(objectName), std::move(operation), std::move(argument)});
}

std::size_t HostBridge::pendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

std::size_t HostBridge::deliverPending(World& world) {
  std::unique_lock lock(mutex_);
  if (queue_.empty()) return 0;  // most frames: and an empty deque would still cost two allocations
  std::deque<CallBack> due;
  due.swap(queue_);
  // Must be released before sending: a handler that leads to deliver on this thread would
  // otherwise lock the same std::mutex twice.
  lock.unlock();
  std::size_t delivered = 0;
  for (CallBack& c : due) {
    SceneObject* target = world.find(c.object);
    if (!target) {
      log("host call back " + c.operation + " dropped: no active object named '" + c.object + "'");
      continue;
    }
    // Counted before sending, so an object without that operation still counts as reached.
    ++delivered;
    if (!target->sendMessage(c.operation, Value(std::move(c.argument))))
      log("host call back " + c.operation + " on '" + c.object + "': no component has that operation");
  }
  return delivered;
}

}  // namespace engine
