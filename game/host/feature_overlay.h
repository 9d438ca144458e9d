#pragma once
// Where the persistent feature overlay may be seen. The overlay survives every scene load, but it is shown
// only while a scene that carries its toggle is loaded: the menu scenes place the toggle on their own
// canvas, the level scenes never do, so neither the toggle nor any panel of the overlay (not even a wheel
// claim that comes due during a level) can cover the level HUD.
//
// While no toggle is there the overlay is suspended: its root's children are hidden, and whatever the
// features show meanwhile is held back too. When a toggle comes back they reappear as they were.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class World;
}

namespace trawler {

// On the feature root, beside AdMore.
class FeatureOverlay : public engine::ComponentOf<FeatureOverlay> {
 public:
  // The overlay of the run, the oldest live one (a later one is on its way out), or null.
  static FeatureOverlay* current(const engine::World& world);

  void suspend();
  void resume();
  bool suspended() const { return suspended_; }

 protected:
  // Built in a scene without a toggle: suspended from the start.
  void onStart() override;
  // Before drawing: anything the features showed while suspended is hidden and held for the resume.
  void onLateFrame() override;

 private:
  void hold();
  bool suspended_ = false;
  std::vector<engine::Ref<engine::SceneObject>> held_;
};

// The overlay's toggle, on a button of a menu scene's canvas: a click shows or hides the overlay's home bar;
// its presence lets the overlay be seen at all.
class FeatureOverlayToggle : public engine::ComponentOf<FeatureOverlayToggle> {
 public:
  void Toggle();

  bool receive(std::string_view operation, const engine::Value& argument) override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace trawler
