/*
 * Turns the queued pointer events into this frame's touches and their phases. Each frame drops the
 * touches that had ended or been canceled, sets the others to Stationary, plays the queue in order
 * and finally marks what moved. An id that begins or ends is settled for the frame, and its later
 * events are carried over.
 */
#include "engine/input/touch_tracker.h"

#include <algorithm>

namespace engine {

Touch* TouchTracker::find(int id) {
  for (Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void TouchTracker::beginFrame() {
  if (queue_.empty() && touches_.empty()) return;  // no finger and nothing new: nothing to turn over
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.deltaPosition = glm::vec2(0.0f);
    t.phase = TouchPhase::Stationary;
  }

  // Ids that began or ended this frame: their later events wait for the next frame, in order.
  std::vector<int> settled;
  auto isSettled = [&](int id) { return std::find(settled.begin(), settled.end(), id) != settled.end(); };
  std::vector<Event> later;
  auto moveTo = [](Touch& t, glm::vec2 p) {
    // Adds up over several moves in one frame: x going from 10 to 15 and then to 12 gives 5 - 3 =
    // 2.
    t.deltaPosition += p - t.position;
    t.position = p;
  };

  for (const Event& e : queue_) {
    if (e.kind == Kind::Hover) {
      lastPosition_ = e.position;
      continue;
    }
    if (e.kind == Kind::CancelAll) {
      for (Touch& t : touches_) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        if (isSettled(t.id)) {
          // This touch began in this same frame, so its cancel waits and Began is seen first. It
          // is queued for the one id, since a carried CancelAll would also hit fingers that come
          // down later.
          later.push_back({Kind::Cancel, t.id, {}});
        } else {
          t.phase = TouchPhase::Canceled;
          settled.push_back(t.id);
        }
      }
      continue;
    }
    // With down and up of a new finger in one queue, the up waits here: Began this frame, Ended
    // the next.
    if (isSettled(e.id)) {
      later.push_back(e);
      continue;
    }
    Touch* t = find(e.id);
    switch (e.kind) {
      case Kind::Down:
        lastPosition_ = e.position;
        if (t) {
          moveTo(*t, e.position);  // already down (a missed release): the finger just moved
        } else {
          touches_.push_back({e.id, e.position, glm::vec2(0.0f), TouchPhase::Began});
          settled.push_back(e.id);
        }
        break;
      case Kind::Move:
        lastPosition_ = e.position;
        if (t) moveTo(*t, e.position);
        break;
      case Kind::Up:
        lastPosition_ = e.position;
        if (t) {
          moveTo(*t, e.position);
          t->phase = TouchPhase::Ended;
          settled.push_back(e.id);
        }
        break;
      case Kind::Cancel:
        if (t) {
          t->phase = TouchPhase::Canceled;
          settled.push_back(e.id);
        }
        break;
      case Kind::CancelAll:
      case Kind::Hover:
        break;
    }
  }
  queue_ = std::move(later);

  // Only Stationary gives way, so a finger lifted after moving stays Ended.
  for (Touch& t : touches_)
    if (t.phase == TouchPhase::Stationary && t.deltaPosition != glm::vec2(0.0f)) t.phase = TouchPhase::Moved;
}

}  // namespace engine
