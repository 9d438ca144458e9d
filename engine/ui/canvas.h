#pragma once
// A screen-space overlay: its elements' world positions are screen pixels, and their sizes, given for the
// reference resolution, scale with the screen. The scale blends the width and height ratios in log space
// (matchWidthOrHeight 0 follows the width, 1 the height), so any aspect ratio gets a sensible size.
//
// The canvas owns its object's transform: origin at the screen's bottom left, no rotation, scaled by the
// scale factor, so one canvas unit is scaleFactor() pixels. A canvas inside another canvas adds nothing:
// it is laid out and drawn as an ordinary element of the outer one.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas : public ComponentOf<Canvas> {
 public:
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
  // Higher is drawn on top and hit first.
  int sortOrder = 0;

  // Pixels per canvas unit; 1 when the reference resolution is not positive.
  float scaleFactor() const;
  // The whole screen in canvas units, origin bottom left.
  Rect rect() const;
  // Not inside another canvas.
  bool isRoot() const;
  // Puts the object's transform where the canvas needs it (done by the layout pass).
  void applyTransform();

 protected:
  void onEnable() override;
};

}  // namespace engine
