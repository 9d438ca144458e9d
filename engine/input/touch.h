#pragma once
// One finger (or the mouse's left button) as the game sees it in a frame.
#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase {
  Began,       // first frame of the touch
  Moved,       // it moved since the last frame
  Stationary,  // still down, not moved
  Ended,       // lifted: one frame, then the touch is gone
  Canceled,    // taken away by the system (focus lost): one frame, then gone
};

struct Touch {
  int id = 0;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom left
  glm::vec2 deltaPosition{0.0f};  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
