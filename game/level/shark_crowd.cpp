#include "game/level/shark_crowd.h"

#include <algorithm>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/batch.h"
#include "game/level/sharks.h"

namespace trawler {

namespace {
// One crowd per world with sharks; tests and scene switches make and drop worlds.
std::vector<std::unique_ptr<SharkCrowd>>& crowds() {
  static std::vector<std::unique_ptr<SharkCrowd>> all;
  return all;
}
}  // namespace

SharkCrowd* SharkCrowd::of(const engine::World& w, bool create) {
  auto& all = crowds();
  for (auto& c : all)
    if (c->world_ == &w) return c.get();
  if (!create) return nullptr;
  all.push_back(std::make_unique<SharkCrowd>());
  all.back()->world_ = &w;
  return all.back().get();
}

void SharkCrowd::join(Enemy_Shark_Attack& shark) {
  SharkCrowd& c = *of(shark.world(), true);
  const Member m{shark.object().id(), &shark, &shark.transform()};
  auto at = std::upper_bound(c.members_.begin(), c.members_.end(), m.order,
                             [](std::uint64_t order, const Member& x) { return order < x.order; });
  c.members_.insert(at, m);
}

void SharkCrowd::leave(Enemy_Shark_Attack& shark) {
  SharkCrowd* c = of(shark.world(), false);
  if (!c) return;
  std::erase_if(c->members_, [&](const Member& m) { return m.shark == &shark; });
  if (c->members_.empty()) {
    auto& all = crowds();
    std::erase_if(all, [&](const std::unique_ptr<SharkCrowd>& x) { return x.get() == c; });
  }
}

void SharkCrowd::frame(Enemy_Shark_Attack& shark) {
  const engine::World& w = shark.world();
  SharkCrowd* c = of(w, false);
  if (!c) return;
  const std::uint64_t frame = w.clock().frameCount();
  if (c->steppedFrame_ == frame) return;
  c->steppedFrame_ = frame;
  c->step(w.clock().deltaTime());
}

void SharkCrowd::step(float dt) {
  // The turns first, in passes of their own: each is a long chain of roots, divisions and sines that depends
  // on nothing of the others', worked out four sharks at a time to the bits of one at a time. The pass that
  // moves the sharks then takes each turn that was worked out from what the shark still reads.
  const std::size_t n = members_.size();
  turns_.resize(n);
  planned_.resize(n);
  toward_.resize(n);
  from_.resize(n);
  factor_.resize(n);
  // Plain pointers: stores through the flags' chars could otherwise alias every vector's own fields.
  const Member* members = members_.data();
  Enemy_Shark_Attack::Turn* turns = turns_.data();
  char* planned = planned_.data();
  glm::vec3* toward = toward_.data();
  glm::quat* from = from_.data();
  float* factor = factor_.data();
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Member& m = members[i];
    Enemy_Shark_Attack::Turn& turn = turns[i];
    const bool plan = m.shark->isActiveAndEnabled() && m.shark->turnInputs(*m.transform, dt, turn);
    planned[i] = plan;
    if (!plan) continue;
    toward[k] = turn.goal - turn.here;
    from[k] = turn.from;
    factor[k] = turn.factor;
    ++k;
  }
  look_.resize(k);
  unit_.resize(k);
  ahead_.resize(k);
  glm::quat* look = look_.data();
  glm::quat* unit = unit_.data();
  glm::vec3* ahead = ahead_.data();
  engine::math::lookRotations(toward, glm::vec3(0.0f, 1.0f, 0.0f), look, k);
  engine::math::slerps(from, look, factor, look, k);
  engine::math::unitsAndForwards(look, unit, ahead, k);
  // The planned turns are in the members' order, so the j-th result is the j-th planned member's.
  for (std::size_t i = 0, j = 0; i < n; ++i) {
    const Member& m = members[i];
    Enemy_Shark_Attack::Turn* turn = nullptr;
    if (planned[i]) {
      turn = &turns[i];
      turn->to = look[j];
      turn->unit = unit[j];
      turn->ahead = ahead[j];
      ++j;
    }
    if (m.shark->isActiveAndEnabled()) m.shark->steer(*m.transform, dt, turn);
  }
}

}  // namespace trawler
