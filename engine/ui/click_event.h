#pragma once
// What a button does when clicked. Two kinds of listener:
//  - wired calls, set by the scene builder: an operation by name on a target object, with an optional
//    argument, delivered through SceneObject::sendMessage. They are part of the scene: instantiating a
//    template copies them (targets inside the template point at the copies) and runtime code cannot
//    remove them;
//  - runtime listeners, functions added and removed by code. They stay with the button they were added
//    to (a copy would call into the original's objects), and removeAllListeners() removes only these.
// Wired calls run first, in the order they were set, then runtime listeners in the order they were added.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/value.h"

namespace engine {

struct WiredCall {
  Ref<SceneObject> target;
  std::string operation;
  Value argument;  // empty: the operation takes none
};

class ClickEvent {
 public:
  using ListenerId = int;

  ClickEvent() = default;
  ClickEvent(const ClickEvent& other) : wired_(other.wired_) {}
  ClickEvent& operator=(const ClickEvent&) = delete;

  // For the scene builder.
  void addWired(SceneObject& target, std::string operation, Value argument = {});
  const std::vector<WiredCall>& wired() const { return wired_; }

  ListenerId addListener(std::function<void()> listener);
  // False when no runtime listener has that id (wired calls have none).
  bool removeListener(ListenerId id);
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // A listener removed while this runs is not called any more; one added while it runs waits for the
  // next click. `who` names the button in log lines about wired calls that reach nothing.
  void dispatch(const std::string& who = {});

 private:
  struct Listener {
    ListenerId id;
    std::function<void()> fn;
  };
  std::vector<WiredCall> wired_;
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
