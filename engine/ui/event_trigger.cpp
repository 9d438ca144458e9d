#include "engine/ui/event_trigger.h"

namespace engine {

void EventTrigger::fire(EventTriggerType type, const PointerEventData& data) {
  // A callback may add entries: index the live list, stop at the count seen on entry, call a copy.
  for (std::size_t i = 0, n = entries.size(); i < n && i < entries.size(); ++i) {
    if (entries[i].type != type) continue;
    Callback cb = entries[i].callback;
    if (cb) cb(data);
  }
}

}  // namespace engine
