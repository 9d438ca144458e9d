/*
 * Hides the overlay root's children while no live toggle exists and shows the same ones again when
 * a toggle is enabled. Toggles drive this from onEnable and onDisable, and held_ remembers what to
 * bring back.
 */
#include "game/host/feature_overlay.h"

#include <algorithm>

#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "game/host/ad_more.h"
#include "game/host/feature_lookup.h"

namespace trawler {
namespace {

// `except` lets a toggle that is being disabled ask about the others without counting itself.
bool anyLiveToggle(const engine::World& world, const FeatureOverlayToggle* except) {
  for (FeatureOverlayToggle* t : world.findComponents<FeatureOverlayToggle>())
    if (t != except && t->enabled() && !t->destroyQueued()) return true;
  return false;
}

}  // namespace

FeatureOverlay* FeatureOverlay::current(const engine::World& world) {
  std::vector<FeatureOverlay*> all = world.findComponents<FeatureOverlay>();
  return all.empty() ? nullptr : all.front();
}

void FeatureOverlay::onStart() {
  if (!anyLiveToggle(world(), nullptr)) suspend();
}

void FeatureOverlay::onLateFrame() {
  if (suspended_) hold();
}

void FeatureOverlay::suspend() {
  suspended_ = true;
  hold();
}

void FeatureOverlay::resume() {
  suspended_ = false;
  // The list is moved out first, so code run by setActive cannot change it during the walk.
  std::vector<engine::Ref<engine::SceneObject>> held = std::move(held_);
  held_.clear();
  for (const engine::Ref<engine::SceneObject>& o : held)
    if (o) o->setActive(true);
}

void FeatureOverlay::hold() {
  for (engine::Transform* child : transform().children()) {
    engine::SceneObject& o = child->object();
    // Children already hidden are not recorded, so a panel that was closed at suspension stays
    // closed after the resume.
    if (!o.activeSelf()) continue;
    o.setActive(false);
    // A feature may show the same child again while suspended; it is hidden again but held once.
    if (std::find(held_.begin(), held_.end(), engine::Ref<engine::SceneObject>(o)) == held_.end())
      held_.emplace_back(o);
  }
}

void FeatureOverlayToggle::onEnable() {
  if (FeatureOverlay* overlay = FeatureOverlay::current(world())) overlay->resume();
}

void FeatureOverlayToggle::onDisable() {
  // If another scene's toggle is already live, the overlay stays visible.
  if (anyLiveToggle(world(), this)) return;
  for (FeatureOverlay* overlay : world().findComponents<FeatureOverlay>()) overlay->suspend();
}

void FeatureOverlayToggle::Toggle() {
  FeatureOverlay* overlay = FeatureOverlay::current(world());
  if (!overlay) return;
  AdMore* features = overlay->object().getComponent<AdMore>();
  // Relies on the home bar being the root's first child.
  engine::SceneObject* homeBar = feature::childAt(&overlay->object(), 0);
  if (features && homeBar) features->isShow(!homeBar->activeSelf());
}

bool FeatureOverlayToggle::receive(std::string_view operation, const engine::Value& argument) {
  static const engine::Operations<FeatureOverlayToggle> ops{{"Toggle", &FeatureOverlayToggle::Toggle}};
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

}  // namespace trawler
