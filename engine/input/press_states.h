#pragma once
// Held / went down / went up for a fixed set of buttons (keys, mouse buttons). Device events queue up
// between frames and beginFrame() applies them; a press and release that arrive before the same frame
// still give one frame that went down and a later one that went up, so no quick tap is lost.
#include <vector>

namespace engine {

class PressStates {
 public:
  explicit PressStates(int count);

  void queue(int index, bool down);
  // Releases everything held, in order after what is already queued (focus lost, input reset).
  void queueReleaseAll();
  void beginFrame();
  // Whether events wait for the next beginFrame (only they change what is held).
  bool pending() const { return !queue_.empty(); }

  bool held(int index) const { return valid(index) && held_[index]; }
  bool wentDown(int index) const { return valid(index) && down_[index]; }
  bool wentUp(int index) const { return valid(index) && up_[index]; }

 private:
  struct Event {
    int index;
    bool down;
  };
  bool valid(int index) const { return index >= 0 && index < static_cast<int>(held_.size()); }

  std::vector<Event> queue_;
  std::vector<bool> held_, down_, up_;
  std::vector<bool> changed_;  // beginFrame's scratch, kept at its size
  bool edges_ = false;         // some down_ or up_ bit is set: a quiet frame clears them once
};

}  // namespace engine
