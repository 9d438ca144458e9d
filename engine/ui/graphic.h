#pragma once
// Something a canvas draws over its element's rect. The renderer reads these fields as data; the event
// system hits the topmost graphic that is a raycast target (even a fully transparent one: an invisible
// blocker is a common way to catch taps).
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

class Graphic : public Component {
 public:
  glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, 0..1
  bool raycastTarget = true;

  void setAlpha(float alpha) { colour.w = alpha; }
};

}  // namespace engine
