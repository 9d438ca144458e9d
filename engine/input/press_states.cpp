#include "engine/input/press_states.h"

namespace engine {

PressStates::PressStates(int count)
    : held_(static_cast<std::size_t>(count)),
      down_(static_cast<std::size_t>(count)),
      up_(static_cast<std::size_t>(count)) {}

void PressStates::queue(int index, bool down) {
  if (valid(index)) queue_.push_back({index, down});
}

void PressStates::queueReleaseAll() {
  for (int i = 0; i < static_cast<int>(held_.size()); ++i) queue_.push_back({i, false});
}

void PressStates::beginFrame() {
  // Most frames bring no event: then only last frame's edges, if any, have to go.
  if (queue_.empty()) {
    if (edges_) {
      down_.assign(held_.size(), false);
      up_.assign(held_.size(), false);
      edges_ = false;
    }
    return;
  }
  down_.assign(held_.size(), false);
  up_.assign(held_.size(), false);
  edges_ = false;
  // One change per button per frame; later events for a button that already changed wait for the next frame.
  // They stay at the front of the queue, in order (in place: a frame allocates nothing).
  changed_.assign(held_.size(), false);
  std::size_t waiting = 0;
  for (const Event e : queue_) {
    if (changed_[e.index]) {
      queue_[waiting++] = e;
      continue;
    }
    if (e.down == held_[e.index]) continue;  // key repeat, or a release of what is not held
    held_[e.index] = e.down;
    (e.down ? down_ : up_)[e.index] = true;
    edges_ = true;
    changed_[e.index] = true;
  }
  queue_.resize(waiting);
}

}  // namespace engine
