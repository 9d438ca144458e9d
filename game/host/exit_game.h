#pragma once
// The way out of the game, on the home screen: the exit button asks first, on a panel that carries the
// host's panel advert; agreeing tells the host ("GameExit") and ends the run.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace trawler {

class ExitGame : public engine::ComponentOf<ExitGame> {
 public:
  engine::Ref<engine::SceneObject> panel;  // the question "退出游戏？" with its two answers (scene-set)

  // The exit button: shows the panel and asks the host for its panel advert ("ShowAD_Panel").
  void Ask();
  // "取消": hides the panel; play goes on.
  void Stay();
  // "确定": "GameExit" to the host, then the run ends after this frame.
  void Quit();

  bool receive(std::string_view operation, const engine::Value& argument) override;
};

}  // namespace trawler
