#pragma once
// Music on a scene object, loud near the camera and fading with the inverse of the distance beyond 50 units;
// silent once the level is over.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace trawler {

class DjSoundController : public engine::ComponentOf<DjSoundController> {
 public:
  static constexpr float kFullVolumeDistance = 50.0f;

 protected:
  void onFrame() override;
};

}  // namespace trawler
