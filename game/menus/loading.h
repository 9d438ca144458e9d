#pragma once
// The loading scene's component: loads the scene named in the hand-off asynchronously and draws the load's
// progress on a filled image. An empty hand-off loads nothing and the bar stays empty.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace engine {
class Image;
}

namespace trawler {

class Loading : public engine::ComponentOf<Loading> {
 public:
  std::shared_ptr<engine::AsyncLoad> _async;  // the running load; empty until it starts
  engine::Ref<engine::Image> _ProgressBarSlider;

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  engine::Routine LoadRoutine();
};

}  // namespace trawler
