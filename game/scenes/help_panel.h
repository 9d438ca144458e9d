#pragma once
// The controls of a desktop, a touch screen and a game controller, on a panel the player can open: the same
// list as docs/controls.md, in the game's language.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class World;
}

namespace trawler {

struct ControlHelpLine {
  std::string input;   // the keys or buttons
  std::string action;  // what they do
};

// In the order the panel lists them.
const std::vector<ControlHelpLine>& controlHelpLines();

// Shows and hides its panel; any button can be wired to it by message ("Show", "Hide", "Toggle").
class HelpPanel : public engine::ComponentOf<HelpPanel> {
 public:
  void Show() { object().setActive(true); }
  void Hide() { object().setActive(false); }
  void Toggle() { object().setActive(!object().activeSelf()); }

  bool receive(std::string_view op, const engine::Value& arg) override;
};

// Builds the panel "HelpPanel" centred in `parent` (a canvas, or an element of one), drawn over what the
// parent already holds, and leaves it hidden. Its button "Help_Close" hides it again.
engine::SceneObject& buildHelpPanel(engine::World& world, engine::SceneObject& parent);

}  // namespace trawler

namespace trawler {

// Shows the help panel the first time a player starts a level (arriving through the loading screen, as from
// the level selection), with the game paused until it is closed; stored under "ControlsHelpShown" so it
// comes once. A level started directly (a developer's run, a retry) shows nothing by itself.
class LevelHelpIntro : public engine::ComponentOf<LevelHelpIntro> {
 public:
  static constexpr std::string_view kShownKey = "ControlsHelpShown";
  engine::Ref<engine::SceneObject> panel;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  bool holding_ = false;  // the game is paused for the panel
};

}  // namespace trawler
