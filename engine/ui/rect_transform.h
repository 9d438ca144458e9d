#pragma once
// The rectangle of a UI element, laid out against its parent's rectangle (a canvas's is the whole screen):
// anchors are fractions of the parent rect, the pivot a fraction of this rect, anchoredPosition the pivot's
// offset from the anchors' reference point, sizeDelta what the size adds to the anchors' span.
//
// Layout writes the object's transform position (the pivot's point; on a canvas, in screen pixels) and
// keeps the rest of the transform: rotation and scale come from the transform. Moving the transform (a
// tween, a reparent) moves anchoredPosition with it, so both ways of placing an element agree. The first
// layout of an element takes anchoredPosition as it is and ignores where the transform was.
#include <array>
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform : public ComponentOf<RectTransform> {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Fills the parent: anchors at its corners, no size of its own.
  void stretchToParent();

  // This rect in the object's own local units, relative to the pivot (x, y = -pivot * size).
  Rect rect() const;
  // The parent's rect in the parent's local units: its RectTransform's rect, a canvas's whole screen, the
  // screen for a root element, or an empty rect at the origin under a parent that is no UI element.
  Rect parentRect() const;

  // Brings this element's transform (and its ancestors') up to date, then reads it.
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels, rotation and scale applied.
  std::array<glm::vec2, 4> worldCorners();
  glm::vec2 screenCentre();
  // Whether the screen point lies inside the rect as drawn (rotation and scale applied, edges included).
  bool contains(glm::vec2 screenPoint);

  // Writes the transform from the fields (after folding in any move of the transform since the last one).
  void applyLayout();
  // applyLayout() for every element from the outermost ancestor down to this one.
  void applyLayoutFromRoot();

 private:
  glm::vec2 written_{0.0f};
  bool laidOut_ = false;
};

}  // namespace engine
