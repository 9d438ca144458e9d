/*
 * Stateless helpers that search the transform tree, read the UI selection and turn an object a
 * little per call, treating absent objects as "nothing found".
 */
#include "game/core/my_helper.h"

#include "engine/math/math.h"
#include "engine/ui/event_system.h"

namespace trawler {

engine::Transform* MyHelper::FindChild(engine::Transform* trans, std::string_view goName) {
  if (!trans) return nullptr;
  if (engine::Transform* direct = trans->find(goName)) return direct;
  for (engine::Transform* child : trans->children())
    if (engine::Transform* hit = FindChild(child, goName)) return hit;
  return nullptr;
}

std::string MyHelper::EventSystemCurrentObj(engine::World& w) {
  engine::EventSystem* events = w.services().events;
  engine::SceneObject* selected = events ? events->selectedObject() : nullptr;
  return selected ? selected->name() : std::string();
}

void MyHelper::LookAtTarget(const glm::vec3& target, engine::Transform* trans, float rotationSpeed) {
  // The zero vector gives no direction to build a rotation from, so it is rejected before
  // lookRotation.
  if (!trans || target == glm::vec3(0.0f)) return;
  float dt = trans->object().world().clock().deltaTime();
  glm::quat want = engine::math::lookRotation(target, glm::vec3(0, 1, 0));
  // Moves a fraction of the remaining angle: 0.02 s at speed 5 gives 0.1, a tenth of the way, so
  // turning slows near the target.
  trans->setRotation(engine::math::slerp(trans->rotation(), want, dt * rotationSpeed));
}

}  // namespace trawler
