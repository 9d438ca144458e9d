/*
 * Turns its object toward the first live point in a list that other code fills. Points leave
 * through RemovePos, called directly or by the "RemovePos" message, and the next entry in the list
 * then takes over as the one faced.
 */
#include "game/level/pointer_script.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace trawler {

bool PointerScript::receive(std::string_view op, const engine::Value& v) {
  if (op != "RemovePos") return false;
  engine::SceneObject* o = v.object();
  RemovePos(o ? &o->transform() : nullptr);
  return true;
}

void PointerScript::onCreate() {
  instance(world()) = this;
}

void PointerScript::RemovePos(engine::Transform* hitPOS) {
  if (!hitPOS) return;
  // Just the first match is erased, so a point listed twice stays listed once. A point not found
  // changes nothing, yet the count is still logged.
  auto it = std::find_if(_pos.begin(), _pos.end(), [hitPOS](const auto& r) { return r.get() == hitPOS; });
  if (it != _pos.end()) _pos.erase(it);
  engine::log("PointerScript: removed a point, " + std::to_string(_pos.size()) + " left");
}

void PointerScript::onFrame() {
  if (_pos.empty()) return;
  engine::Transform* first = _pos.front().get();
  if (!first) {
    // Its object was destroyed without RemovePos: a scene error, reported once; the pointer holds still.
    if (!reportedGone_) engine::log("PointerScript: the point it faces was destroyed without RemovePos");
    reportedGone_ = true;
    return;
  }
  transform().lookAt(first->position(), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace trawler
