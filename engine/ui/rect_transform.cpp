#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

// The canvas that owns this object's transform, if any.
Canvas* rootCanvasOn(const SceneObject& o) {
  Canvas* c = o.getComponent<Canvas>();
  return c && c->isRoot() ? c : nullptr;
}

float cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

}  // namespace

void RectTransform::stretchToParent() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {0.0f, 0.0f};
  anchoredPosition = {0.0f, 0.0f};
}

Rect RectTransform::parentRect() const {
  SceneObject* p = object().parent();
  if (!p) {
    glm::vec2 screen = screenSize(world());
    return {0.0f, 0.0f, screen.x, screen.y};
  }
  if (Canvas* c = rootCanvasOn(*p)) return c->rect();
  if (auto* r = p->getComponent<RectTransform>()) return r->rect();
  return {};
}

Rect RectTransform::rect() const {
  if (Canvas* c = rootCanvasOn(object())) return c->rect();
  Rect parent = parentRect();
  glm::vec2 size = parent.size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::applyLayout() {
  if (Canvas* c = rootCanvasOn(object())) {
    c->applyTransform();
    return;
  }
  Rect parent = parentRect();
  glm::vec2 anchorLow = parent.min() + parent.size() * anchorMin;
  glm::vec2 anchorHigh = parent.min() + parent.size() * anchorMax;
  glm::vec2 reference = anchorLow + (anchorHigh - anchorLow) * pivot;

  Transform& t = transform();
  glm::vec3 local = t.localPosition();
  glm::vec2 current(local.x, local.y);
  if (laidOut_ && current != written_) anchoredPosition += current - written_;
  glm::vec2 wanted = reference + anchoredPosition;
  if (current != wanted) t.setLocalPosition({wanted.x, wanted.y, local.z});
  written_ = wanted;
  laidOut_ = true;
}

namespace {
// Root first, down to `o`: each level's canvas or rect. Recursion rather than a list of the chain, as the
// radar asks for corners every frame and should not allocate for it.
void layoutChain(SceneObject& o) {
  if (SceneObject* p = o.parent()) layoutChain(*p);
  if (Canvas* c = rootCanvasOn(o))
    c->applyTransform();
  else if (auto* r = o.getComponent<RectTransform>())
    r->applyLayout();
}
}  // namespace

void RectTransform::applyLayoutFromRoot() {
  layoutChain(object());
}

std::array<glm::vec2, 4> RectTransform::worldCorners() {
  applyLayoutFromRoot();
  Rect r = rect();
  const Transform& t = transform();
  auto at = [&](float x, float y) {
    glm::vec3 p = t.transformPoint({x, y, 0.0f});
    return glm::vec2(p.x, p.y);
  };
  glm::vec2 lo = r.min(), hi = r.max();
  return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

glm::vec2 RectTransform::screenCentre() {
  auto c = worldCorners();
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

bool RectTransform::contains(glm::vec2 p) {
  // The rect as drawn is a parallelogram on screen; the point is inside when it lies on the same side of
  // all four edges. A rect squashed to a line or a point contains nothing.
  auto c = worldCorners();
  float area = cross(c[1] - c[0], c[3] - c[0]);
  if (area == 0.0f) return false;
  bool inside = true;
  for (int i = 0; i < 4; ++i) {
    float side = cross(c[(i + 1) % 4] - c[i], p - c[i]);
    // Corners run clockwise for a rect facing the viewer (area < 0), anticlockwise when mirrored.
    if (area < 0.0f ? side > 0.0f : side < 0.0f) inside = false;
  }
  return inside;
}

}  // namespace engine
