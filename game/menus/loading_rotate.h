#pragma once
// The loading wheel: a steady clockwise spin of its own rectangle about the screen's z axis.
#include "engine/core/component.h"

namespace trawler {

class LoadingRotate : public engine::ComponentOf<LoadingRotate> {
 public:
  static constexpr float kDegreesPerSecond = -100.0f;

 protected:
  void onFrame() override;
};

}  // namespace trawler
