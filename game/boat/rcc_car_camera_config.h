#pragma once
// Gives the main camera's chase camera this distance and height whenever it is enabled.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace trawler {

class RCCCarCameraConfig : public engine::ComponentOf<RCCCarCameraConfig> {
 public:
  float distance = 10.0f;
  float height = 5.0f;

 protected:
  void onEnable() override;
};

}  // namespace trawler
