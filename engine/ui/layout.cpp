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

namespace {

// Fills `out` as canvasesInDrawOrder returns it. An insertion sort: stable, in place (no buffer to
// allocate every frame), and there are only a few canvases.
void liveCanvases(World& world, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : world.componentsOf<Canvas>())
    if (World::findable(*c) && c->isActiveAndEnabled() && c->isRoot()) out.push_back(c);
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j]->sortOrder < out[j - 1]->sortOrder; --j)
      std::swap(out[j], out[j - 1]);
}

}  // namespace

std::vector<Canvas*> canvasesInDrawOrder(World& world) {
  std::vector<Canvas*> out;
  liveCanvases(world, out);
  return out;
}

void layoutCanvases(World& world) {
  // Kept from frame to frame: the layout pass runs every frame and allocates nothing once warm.
  thread_local std::vector<Canvas*> canvases;
  liveCanvases(world, canvases);
  for (Canvas* c : canvases) {
    c->applyTransform();
    layoutSubtree(c->object());
  }
}

}  // namespace engine
