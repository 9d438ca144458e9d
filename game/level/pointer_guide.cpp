/*
 * Keeps the PointerScript's list at one entry or none. The fishing spots are looked up once at
 * start, so a spot tagged later is not considered. Each frame a target is chosen from the quota
 * and the spots' distances, and the list is rewritten if the choice differs from what it holds.
 */
#include "game/level/pointer_guide.h"

#include <limits>

#include "engine/core/world.h"
#include "game/level/fishing_operation.h"
#include "game/level/level_manager.h"
#include "game/level/pointer_script.h"

namespace trawler {

void PointerGuide::onStart() {
  if (!pointer) pointer = object().getComponent<PointerScript>();
  if (!finish)
    if (engine::SceneObject* end = world().find("EndStation")) finish = &end->transform();
  for (engine::SceneObject* spot : world().findAllWithTag("Fuel")) spots_.emplace_back(&spot->transform());
}

engine::Transform* PointerGuide::Choose() {
  const Fishing_Operation* fishing = Fishing_Operation::instance(world()).get();
  const LevelManager* level = LevelManager::instance(world()).get();
  const bool quotaMet = fishing && level && fishing->TotalFishCollection >= level->TargetFishCollection;
  if (quotaMet) return finish.get();
  // A spot taken this frame is already on its way out: it is no longer open.
  const glm::vec3 here = transform().position();
  engine::Transform* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const engine::Ref<engine::Transform>& ref : spots_) {
    engine::Transform* spot = ref.get();
    if (!spot || spot->object().destroyQueued()) continue;
    const glm::vec3 d = spot->position() - here;
    // Height is left out and the distance stays squared, which is enough for comparing: an offset
    // of (3, 9, 4) counts as 25.
    const float flat = d.x * d.x + d.z * d.z;
    if (flat < best) {
      best = flat;
      nearest = spot;
    }
  }
  return nearest ? nearest : finish.get();
}

void PointerGuide::onFrame() {
  PointerScript* p = pointer.get();
  if (!p) return;
  engine::Transform* t = Choose();
  // An empty reference in the list does not match a live target, so it is replaced here.
  if (p->_pos.size() == (t ? 1u : 0u) && (!t || p->_pos.front().get() == t)) return;  // the same as before
  p->_pos.clear();
  if (t) p->_pos.emplace_back(t);
}

}  // namespace trawler
