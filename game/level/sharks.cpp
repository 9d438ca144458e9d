#include "game/level/sharks.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/level/shark_crowd.h"

namespace trawler {

void spwan_enemy_shark::onStart() { spawn_enemy_sharks(); }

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

void Enemy_Shark_Attack::onFrame() { SharkCrowd::frame(*this); }

void Enemy_Shark_Attack::onDestroy() { SharkCrowd::leave(*this); }

void Enemy_Shark_Attack::steer(engine::Transform& me, float dt) {
  const glm::vec3 here = me.position();
  if (player) distance = glm::distance(player->transform().position(), here);
  if (engine::Animator* a = _animator.get()) a->setBool("isSwim1", true);
  if (engine::Transform* t = target.get()) {
    const glm::vec3 to = t->position() - here;
    if (to != glm::vec3(0.0f)) {
      const glm::quat look = engine::math::lookRotation(to, glm::vec3(0.0f, 1.0f, 0.0f));
      me.setRotation(engine::math::slerp(me.rotation(), look, engine::math::clamp01(rotationSpeed * dt)));
    }
  } else if (!reported_) {
    engine::log("Enemy_Shark_Attack on \"" + object().name() + "\" has no target and cannot steer");
    reported_ = true;
  }
  // Turning leaves the world position as it was: `here` is still where the shark is.
  me.setPosition(here + me.forward() * moveSpeed * dt);
}

}  // namespace trawler
