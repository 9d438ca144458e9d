#pragma once
// Pointer events on an object, handed to callbacks by kind: the way a component reacts to presses and
// drags on a picture it does not sit on (the steering wheel). Entries can be added at any time.
// The entries stay with the trigger they were added to: a copy made by instantiation starts with none,
// since its callbacks would call into the original's objects.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public ComponentOf<EventTrigger>,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public DragHandler {
 public:
  using Callback = std::function<void(const PointerEventData&)>;
  struct Entry {
    EventTriggerType type;
    Callback callback;
  };

  EventTrigger() = default;
  EventTrigger(const EventTrigger& other) : ComponentOf<EventTrigger>(other) {}

  // In the order they were added; every entry of the event's kind is called.
  std::vector<Entry> entries;
  void add(EventTriggerType type, Callback callback) { entries.push_back({type, std::move(callback)}); }

  void onPointerDown(const PointerEventData& d) override { fire(EventTriggerType::PointerDown, d); }
  void onPointerUp(const PointerEventData& d) override { fire(EventTriggerType::PointerUp, d); }
  void onPointerClick(const PointerEventData& d) override { fire(EventTriggerType::PointerClick, d); }
  void onBeginDrag(const PointerEventData& d) override { fire(EventTriggerType::BeginDrag, d); }
  void onDrag(const PointerEventData& d) override { fire(EventTriggerType::Drag, d); }
  void onEndDrag(const PointerEventData& d) override { fire(EventTriggerType::EndDrag, d); }

 private:
  void fire(EventTriggerType type, const PointerEventData& data);
};

}  // namespace engine
