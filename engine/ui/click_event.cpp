/*
 * Stores click actions and runs them from lists taken when dispatch() starts. Wired calls are
 * copied whole and sent by name to their targets; runtime listeners are noted by id and looked up
 * again before each call.
 */
#include "engine/ui/click_event.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

void ClickEvent::addWired(SceneObject& target, std::string operation, Value argument) {
  wired_.push_back({Ref<SceneObject>(target), std::move(operation), std::move(argument)});
}

ClickEvent::ListenerId ClickEvent::addListener(std::function<void()> listener) {
  // Ids count upwards and are not handed out again after a removal, so an old id cannot remove a
  // newer listener.
  ListenerId id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

bool ClickEvent::removeListener(ListenerId id) {
  auto it =
      std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
  if (it == listeners_.end()) return false;
  listeners_.erase(it);
  return true;
}

void ClickEvent::dispatch(const std::string& who) {
  // Snapshots: listeners may change the button (or destroy it) while they run.
  std::vector<WiredCall> wired = wired_;
  std::vector<ListenerId> ids;
  for (const Listener& l : listeners_) ids.push_back(l.id);

  for (const WiredCall& call : wired) {
    SceneObject* target = call.target.get();
    if (!target) {
      log("Button '" + who + "': the target of '" + call.operation + "' is gone; the call is skipped");
      continue;
    }
    if (!target->sendMessage(call.operation, call.argument))
      log("Button '" + who + "': no component on '" + target->name() + "' has the operation '" +
          call.operation + "'");
  }
  for (ListenerId id : ids) {
    // If listener 1 removes listener 2 while running, this search misses 2 and goes on to 3.
    auto it =
        std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) continue;
    std::function<void()> fn = it->fn;  // the listener may remove itself
    // Calling an empty std::function would throw, so a listener added without a function is passed
    // over.
    if (fn) fn();
  }
}

}  // namespace engine
