#pragma once
// Turns pointer events that arrive between frames into the touches of each frame with their phases.
// A touch changes its phase at most once a frame: a down and an up before the same frame still give
// a Began frame and then an Ended frame (a tap), and a quick lift-and-press of the same finger gives an
// Ended frame before the next Began. Moves in between coalesce into one Moved frame.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/input/touch.h"

namespace engine {

class TouchTracker {
 public:
  void down(int id, glm::vec2 position) { queue_.push_back({Kind::Down, id, position}); }
  void move(int id, glm::vec2 position) { queue_.push_back({Kind::Move, id, position}); }
  void up(int id, glm::vec2 position) { queue_.push_back({Kind::Up, id, position}); }
  void cancel(int id) { queue_.push_back({Kind::Cancel, id, {}}); }
  // Cancels every touch that is down when the event is applied.
  void cancelAll() { queue_.push_back({Kind::CancelAll, 0, {}}); }
  // A pointer moving with no button or finger down (the mouse): moves only the last pointer position.
  void hover(glm::vec2 position) { queue_.push_back({Kind::Hover, 0, position}); }

  void beginFrame();

  // In the order the touches began.
  const std::vector<Touch>& touches() const { return touches_; }
  // Where any pointer was last seen (also after every touch has gone).
  glm::vec2 lastPosition() const { return lastPosition_; }

 private:
  enum class Kind { Down, Move, Up, Cancel, CancelAll, Hover };
  struct Event {
    Kind kind;
    int id;
    glm::vec2 position;
  };
  Touch* find(int id);

  std::vector<Event> queue_;
  std::vector<Touch> touches_;
  glm::vec2 lastPosition_{0.0f};
};

}  // namespace engine
