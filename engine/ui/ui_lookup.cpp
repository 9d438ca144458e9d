/*
 * Finds the first active canvas element with a given name or tag by a linear scan of the world's
 * objects, and gives its centre on screen.
 */
#include "engine/ui/ui_lookup.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

bool isUiElement(const SceneObject& o) {
  return !o.destroyQueued() && o.activeInHierarchy() && o.getComponent<RectTransform>() &&
         o.getComponentInParent<Canvas>();
}

}  // namespace

std::optional<glm::vec2> uiCentre(SceneObject& element) {
  auto* r = element.getComponent<RectTransform>();
  if (!r) return std::nullopt;
  // screenCentre() lays out the ancestors first, so the point is current even before the frame's
  // layout pass.
  return r->screenCentre();
}

// An inactive or destroy-queued namesake is passed over and the scan goes on.
SceneObject* findUiElement(World& world, std::string_view name) {
  for (SceneObject* o : world.objects())
    if (o->name() == name && isUiElement(*o)) return o;
  return nullptr;
}

SceneObject* findUiElementWithTag(World& world, std::string_view tag) {
  for (SceneObject* o : world.objects())
    if (o->compareTag(tag) && isUiElement(*o)) return o;
  return nullptr;
}

}  // namespace engine
