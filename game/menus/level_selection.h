#pragma once
// The level selection: one button per level; levels 1 to the stored unlocked count are playable, the others
// show the locked picture and hide their number. An unlocked level loads "Level" + n through the loading
// scene.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_fields.h"

namespace trawler {

class LevelSelection : public engine::ComponentOf<LevelSelection>, public engine::NamesSprites {
 public:
  // Element i is level i + 1: an image, and a number label on its first child.
  std::vector<engine::Ref<engine::SceneObject>> LevelButton;
  std::array<std::string, 2> _sprites;  // playable, locked

  void OnLevelClick(int _str);
  void OnBackClick();
  void SetLockForImages();
  void SetUnlockedLevelCount(int totalUnlocked);

  bool receive(std::string_view op, const engine::Value& v) override;
  std::vector<std::string> spritesNamed() const override { return {_sprites.begin(), _sprites.end()}; }

 protected:
  void onCreate() override;
  void onStart() override;
  // The device back key goes back as the back button does (while back navigation is on).
  void onFrame() override;
};

}  // namespace trawler
