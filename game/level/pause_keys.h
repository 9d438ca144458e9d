#pragma once
// The level's answer to the device back key, P and the Pause key (a controller's Start): the first press
// opens the pause panel, the next resumes, as the panel's own "继续" does. An open help panel is closed
// first, since it lies over the pause panel; over a result panel the keys do nothing.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace trawler {

class InGameUI;

class LevelPauseKeys : public engine::ComponentOf<LevelPauseKeys> {
 public:
  engine::Ref<InGameUI> ui;                    // whose pause panel
  engine::Ref<engine::SceneObject> helpPanel;  // optional

 protected:
  void onFrame() override;
};

}  // namespace trawler
