#pragma once
// Finding UI elements the way a person reads them off the screen: by name, and where to tap them.
// Scripts (`click NAME`) and tests tap there through the Input, so the tap goes through the event system
// like a finger.
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace engine {

class World;
class SceneObject;

// The screen point at the centre of the element's rect as drawn; nullopt when it has no RectTransform.
std::optional<glm::vec2> uiCentre(SceneObject& element);
// The first element (an object with a RectTransform under a canvas) of that exact name that is active in
// the hierarchy, in creation order; null when there is none.
SceneObject* findUiElement(World& world, std::string_view name);
// The same, by tag.
SceneObject* findUiElementWithTag(World& world, std::string_view tag);

}  // namespace engine
