#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

void layoutSubtree(SceneObject& o) {
  for (Transform* child : o.transform().children()) {
    SceneObject& c = child->object();
    if (!c.activeSelf() || c.destroyQueued()) continue;
    if (auto* r = c.getComponent<RectTransform>()) r->applyLayout();
    layoutSubtree(c);
  }
}

}  // namespace

glm::vec2 screenSize(World& world) {
  if (const Screen* s = world.services().screen) return s->size();
  return {static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)};
}

std::vector<Canvas*> canvasesInDrawOrder(World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : world.findComponents<Canvas>())
    if (c->isActiveAndEnabled() && c->isRoot()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void layoutCanvases(World& world) {
  for (Canvas* c : canvasesInDrawOrder(world)) {
    c->applyTransform();
    layoutSubtree(c->object());
  }
}

}  // namespace engine
