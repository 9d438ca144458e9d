#pragma once
// One boat of the selection showcase: the point the showcase camera views it from (which the player's drag
// moves) and the point the camera looks at.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace trawler {

class SelectionPlayerScript : public engine::ComponentOf<SelectionPlayerScript> {
 public:
  engine::Ref<engine::Transform> TrainFrontViewCameraPos;
  engine::Ref<engine::Transform> TrainEngineTarget;
  glm::vec3 _startPos{0.0f};                         // local position of the viewing point at creation
  glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the boat's world rotation at creation

  // Puts the viewing point back where it was at creation.
  void ResetToOriginalPos();
  // Makes the boat a child of `parent`, keeping its place in the world.
  void setParent(engine::Transform* parent);

 protected:
  void onCreate() override;
};

}  // namespace trawler
