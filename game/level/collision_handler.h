#pragma once
// On the player's boat: a collision with an obstacle ends the level as a crash (explosion, crash camera, fail
// panel, blast); entering a fishing spot (a trigger tagged "Fuel") takes it (burst, the spot goes, the anchor
// drops, the collect button shows).
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {
class Collider;
}

namespace trawler {

class CollisionHandler : public engine::ComponentOf<CollisionHandler> {
 public:
  static engine::Ref<CollisionHandler>& mee(engine::World& w) {
    return engine::published<CollisionHandler>(w);
  }

  engine::Ref<engine::Collider> _cCollider;  // switched off by DisableCollider()
  std::string _sObstacleTag = "Obstacle";
  engine::Ref<engine::SceneObject> _Particle;  // crash effect template
  engine::Ref<engine::SceneObject> _crackers;  // pickup effect template

  // Name of the marker the crash camera orbits.
  static constexpr std::string_view kCrashViewName = "LevelFailedCameraView";

  void DisableCollider();
  void lFailCall();
  void CreateParticleOnCollision(const glm::vec3& position);
  void CreateParticleOnCollisionCoin(const glm::vec3& position);

  void onCollisionEnter(const engine::Collision& collision) override;
  void onTriggerStay(engine::Collider& other) override;
  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onCreate() override;

 private:
  void spawnEffect(const engine::Ref<engine::SceneObject>& effect, const char* field,
                   const glm::vec3& position);
};

}  // namespace trawler
