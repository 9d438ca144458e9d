#pragma once
// Points the boat's PointerScript the way the player has to go: at the nearest fishing spot still open, and
// at the finish once the quota is on board (or when no spot is left). Keep it before the PointerScript on the
// same object, so the pointer faces this frame's choice.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace trawler {

class PointerScript;

class PointerGuide : public engine::ComponentOf<PointerGuide> {
 public:
  engine::Ref<PointerScript> pointer;     // default: the one on this object
  engine::Ref<engine::Transform> finish;  // default: the object named "EndStation"

  // What the pointer should face now; null when there is nothing to face.
  engine::Transform* Choose();

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  std::vector<engine::Ref<engine::Transform>> spots_;  // the level's spots, looked up once
};

}  // namespace trawler
