/*
 * Looks fields up by a linear scan and passes each emitted event to the listeners in the order
 * they registered.
 */
#include "engine/core/game_events.h"

#include <algorithm>

namespace engine {

const GameEvent::Field* GameEvent::find(const std::string& key) const {
  for (const auto& [k, v] : fields)
    if (k == key) return &v;
  return nullptr;
}

std::int64_t GameEvent::number(const std::string& key) const {
  const Field* f = find(key);
  const std::int64_t* n = f ? std::get_if<std::int64_t>(f) : nullptr;
  return n ? *n : 0;
}

std::string GameEvent::text(const std::string& key) const {
  const Field* f = find(key);
  const std::string* s = f ? std::get_if<std::string>(f) : nullptr;
  return s ? *s : std::string();
}

std::size_t GameEvents::listen(Listener listener) {
  listeners_.emplace_back(next_, std::move(listener));
  // Handles count up from 1 and a removed one is not handed out again, so unlisten cannot hit a
  // later listener.
  return next_++;
}

void GameEvents::unlisten(std::size_t handle) {
  std::erase_if(listeners_, [handle](const auto& l) { return l.first == handle; });
}

void GameEvents::emit(const GameEvent& event) const {
  // A copy, so a listener may stop listening while it is called.
  const auto listeners = listeners_;
  // A listener removed by an earlier one still gets this event; one added meanwhile waits for the
  // next emit.
  for (const auto& [handle, listener] : listeners) listener(event);
}

}  // namespace engine
