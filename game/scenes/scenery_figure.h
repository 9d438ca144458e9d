#pragma once
// A scenery character: a jointed figure of procedural parts with an animator whose state machine has one
// pose per CharacterAnimSelector flag, and the selector itself, set from the chosen pose. For the piers of
// the showcase and the levels.
#include <glm/vec3.hpp>
#include <string>

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace trawler {

class CharacterAnimSelector;

struct FigureLook {
  glm::vec3 shirt{0.85f, 0.35f, 0.20f};
  glm::vec3 trousers{0.20f, 0.25f, 0.40f};
  glm::vec3 skin{0.93f, 0.76f, 0.62f};
  float height = 1.75f;
};

// A figure standing on `position` (its feet), facing `heading` degrees. Its selector starts with none of the
// flags set; set them on the returned selector (the builder's batch runs the hooks afterwards).
CharacterAnimSelector& buildSceneryFigure(engine::World& world, const std::string& name,
                                          const glm::vec3& position, float heading,
                                          const FigureLook& look = {}, engine::SceneObject* parent = nullptr);

}  // namespace trawler
