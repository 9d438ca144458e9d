#pragma once
// Sharks, a bonus catch: the spawner scatters copies of a template over a fixed rectangle of the water at
// level start; each shark swims forward without pause and steers toward its target point.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"

namespace trawler {

class spwan_enemy_shark : public engine::ComponentOf<spwan_enemy_shark> {
 public:
  static engine::Ref<spwan_enemy_shark>& _instance(engine::World& w) {
    return engine::published<spwan_enemy_shark>(w);
  }
  // The stored spawner; when none is stored or it is gone, the scene's first live one, which is then stored.
  static spwan_enemy_shark* mee(engine::World& w) { return engine::publishedOrFirst<spwan_enemy_shark>(w); }

  engine::Ref<engine::SceneObject> enemy_shark;  // the template
  int SharksToGenerate = 0;
  std::vector<engine::Ref<engine::SceneObject>> enemy_sharks;

  // The spawn rectangle, in world coordinates (both ends included).
  static constexpr float kMinX = -30.0f, kMaxX = 70.0f;
  static constexpr float kMinZ = -40.0f, kMaxZ = 50.0f;

  void spawn_enemy_sharks();
  const std::vector<engine::Ref<engine::SceneObject>>& getEnemyDatas() const;

 protected:
  void onStart() override;
};

class Enemy_Shark_Attack : public engine::ComponentOf<Enemy_Shark_Attack> {
 public:
  engine::Ref<engine::Transform> target;  // the point it steers toward
  float moveSpeed = 0.0f;                 // units per second, drawn at start in [1, 5]
  float rotationSpeed = 0.0f;             // turning factor per second, drawn at start in [-1, 1]
  float distance = 0.0f;                  // to the player's boat, refreshed each frame
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::SceneObject> player;
  engine::Ref<engine::Animator> _animator;

  // A frame's turn worked out ahead, with what it was worked out from.
  struct Turn {
    glm::vec3 here{0.0f}, goal{0.0f};
    glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};
    float factor = 0.0f;
    glm::quat to{1.0f, 0.0f, 0.0f, 0.0f};
    // What a root transform stores when given `to`, and where it then faces.
    glm::quat unit{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 ahead{0.0f, 0.0f, 1.0f};
  };
  // What steer would turn `me` from now (the turn's inputs, not its results); false when it would not turn
  // (no target, or on it).
  bool turnInputs(const engine::Transform& me, float dt, Turn& turn) const;
  // The rotation steer would give `me` now, worked out on its own; false as turnInputs.
  bool planTurn(const engine::Transform& me, float dt, Turn& turn) const;
  // One frame of swimming: `me` is this shark's transform, `dt` the frame's game time. A planned turn is
  // taken only while the shark, its target and its rotation read what it was worked out from, to the bit.
  void steer(engine::Transform& me, float dt, const Turn* planned = nullptr);

 protected:
  void onCreate() override;
  void onStart() override;
  // The crowd of the world's sharks steers them all in the first shark's frame hook (SharkCrowd).
  void onFrame() override;
  void onDestroy() override;

 private:
  bool reported_ = false;
  engine::Animator::ParameterSlot swimming_;
};

}  // namespace trawler
