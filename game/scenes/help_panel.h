#pragma once
// The controls of a desktop, a touch screen and a game controller, on a panel the player can open: the same
// list as docs/controls.md, in the game's language.
#include <string>
#include <vector>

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

// Builds the panel "HelpPanel" centred in `parent` (a canvas, or an element of one), drawn over what the parent
// already holds, and leaves it hidden. Its button "Help_Close" hides it again.
engine::SceneObject& buildHelpPanel(engine::World& world, engine::SceneObject& parent);

}  // namespace trawler
