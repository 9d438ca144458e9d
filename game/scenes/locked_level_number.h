#pragma once
// On a label under a level button: shows the level's number while the button wears the lock, so a locked
// level still says which it is. It reads the button's picture, which the level selection sets.
#include <string>

#include "engine/core/component.h"

namespace trawler {

class LockedLevelNumber : public engine::ComponentOf<LockedLevelNumber> {
 public:
  std::string lockedSprite = "lock";

 protected:
  void onFrame() override;
};

}  // namespace trawler
