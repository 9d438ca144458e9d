/*
 * Spawns sharks at random places and swims them toward their targets. Each shark joins its world's
 * SharkCrowd at start and leaves it when destroyed; in between, its frame hook hands over to the
 * crowd, which collects turnInputs from the members, works out the turns in a batch and passes
 * them to steer. A planned turn is a shortcut: steer checks it against the current state and
 * otherwise computes the turn itself.
 */
#include "game/level/sharks.h"

#include <cstring>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/level/shark_crowd.h"

namespace trawler {

void spwan_enemy_shark::onStart() {
  spawn_enemy_sharks();
}

void spwan_enemy_shark::spawn_enemy_sharks() {
  engine::log("Here");
  if (SharksToGenerate > 0 && !enemy_shark)
    engine::log("spwan_enemy_shark: no enemy_shark template; no shark is spawned");
  for (int i = 0; i < SharksToGenerate && enemy_shark; ++i) {
    const float x = engine::Random::range(kMinX, kMaxX);
    const float z = engine::Random::range(kMinZ, kMaxZ);
    engine::SceneObject& shark =
        world().instantiate(*enemy_shark, glm::vec3(x, 0.0f, z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The template may wait inactive in the scene; its copies swim.
    shark.setActive(true);
  }
  // The list is gathered by tag rather than from the loop above, so tagged sharks already in the
  // scene count too. Entries are appended, so a second call would list the earlier sharks again.
  for (engine::SceneObject* s : world().findAllWithTag("shark")) enemy_sharks.emplace_back(s);
  engine::log(std::to_string(enemy_sharks.size()));
}

const std::vector<engine::Ref<engine::SceneObject>>& spwan_enemy_shark::getEnemyDatas() const {
  engine::log(std::to_string(enemy_sharks.size()));
  return enemy_sharks;
}

void Enemy_Shark_Attack::onCreate() {
  myTransform = &transform();
  _animator = object().getComponent<engine::Animator>();
}

void Enemy_Shark_Attack::onStart() {
  moveSpeed = engine::Random::range(1.0f, 5.0f);
  rotationSpeed = engine::Random::range(-1.0f, 1.0f);
  player = world().findWithTag("Player");
  SharkCrowd::join(*this);
}

void Enemy_Shark_Attack::onFrame() {
  SharkCrowd::frame(*this);
}

void Enemy_Shark_Attack::onDestroy() {
  SharkCrowd::leave(*this);
}

namespace {
// Compares bytes, not values: 0.0 and -0.0 count as different, while a NaN matches the same NaN.
// That is stricter than ==, so a planned result is taken only for identical inputs.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

bool Enemy_Shark_Attack::turnInputs(const engine::Transform& me, float dt, Turn& turn) const {
  const engine::Transform* t = target.get();
  if (!t) return false;
  turn.here = me.position();
  turn.goal = t->position();
  // A shark exactly on its target has no direction to look along, so no turn is planned; steer
  // makes the same test.
  if (turn.goal - turn.here == glm::vec3(0.0f)) return false;
  turn.from = me.rotation();
  // A rotationSpeed of 0.5 over 0.02 s gives a factor of 0.01. A negative speed clamps to 0, so
  // such a shark keeps its heading. The expression must stay the same as in steer, or the bitwise
  // comparison there rejects the plan.
  turn.factor = engine::math::clamp01(rotationSpeed * dt);
  return true;
}

bool Enemy_Shark_Attack::planTurn(const engine::Transform& me, float dt, Turn& turn) const {
  if (!turnInputs(me, dt, turn)) return false;
  turn.to = engine::math::slerp(
      turn.from, engine::math::lookRotation(turn.goal - turn.here, glm::vec3(0.0f, 1.0f, 0.0f)), turn.factor);
  turn.unit = glm::normalize(turn.to);
  turn.ahead = turn.unit * glm::vec3(0.0f, 0.0f, 1.0f);
  return true;
}

void Enemy_Shark_Attack::steer(engine::Transform& me, float dt, const Turn* planned) {
  const glm::vec3 here = me.position();
  if (player) distance = glm::distance(player->transform().position(), here);
  if (engine::Animator* a = _animator.get()) a->setBool(swimming_, "isSwim1", true);
  if (engine::Transform* t = target.get()) {
    const glm::vec3 goal = t->position();
    const glm::vec3 to = goal - here;
    if (to != glm::vec3(0.0f)) {
      const glm::quat from = me.rotation();
      const float factor = engine::math::clamp01(rotationSpeed * dt);
      // Sharks steered earlier in the pass run between planning and this point, so the inputs are
      // read afresh and each is compared.
      if (planned && sameBits(planned->here, here) && sameBits(planned->goal, goal) &&
          sameBits(planned->from, from) && sameBits(planned->factor, factor)) {
        me.setRotation(planned->to, planned->unit);
        // Where the rotation faces was planned too, for the rotation a root stores; a child's differs.
        const glm::quat now = me.rotation();
        // On a mismatch the rotation is already set, but the planned direction does not apply;
        // control falls through to the last line, which moves along the transform's actual
        // forward.
        if (sameBits(now, planned->unit)) {
          me.setPosition(here + planned->ahead * moveSpeed * dt);
          return;
        }
      } else {
        const glm::quat look = engine::math::lookRotation(to, glm::vec3(0.0f, 1.0f, 0.0f));
        me.setRotation(engine::math::slerp(from, look, factor));
      }
    }
  } else if (!reported_) {
    // Logged once per shark; without a target it still swims straight ahead.
    engine::log("Enemy_Shark_Attack on \"" + object().name() + "\" has no target and cannot steer");
    reported_ = true;
  }
  // Turning leaves the world position as it was: `here` is still where the shark is.
  me.setPosition(here + me.forward() * moveSpeed * dt);
}

}  // namespace trawler
