#pragma once
// The level's frame-rate readout, over the HUDFPS settings on the same object: every updateInterval seconds
// of real time it shows the mean frame rate of the frames in between. Off unless the setting show_fps is on;
// F shows and hides it. It sits on an object that stays active, and hides only its label.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace trawler {

class FpsReadout : public engine::ComponentOf<FpsReadout> {
 public:
  engine::Ref<engine::Text> label;
  bool shown = false;

  void Toggle();

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  void place();
};

}  // namespace trawler
