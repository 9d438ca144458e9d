#pragma once
// The home screen's start button: loads the scene named by the stored "Level" plus one ("1", since nothing
// writes "Level").
#include "engine/core/component.h"

namespace trawler {

class homeSrc : public engine::ComponentOf<homeSrc> {
 public:
  void 开始游戏();

  bool receive(std::string_view op, const engine::Value& v) override;
};

}  // namespace trawler
