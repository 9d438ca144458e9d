/*
 * Assembles the shark that the spawner copies: collider and attack component on the root, and
 * below it a body, a fin and a hinged tail moved by a two-state animator. The clip finds the tail
 * by its path, so object names and hierarchy are part of the animation. The object is switched off
 * before it is returned, so a copy has to be activated to take part in the scene.
 */
#include "game/scenes/shark_prefab.h"

#include <memory>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "game/level/sharks.h"
#include "game/navigation/radar_prefab.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {

namespace meshes = engine::meshes;
using kit::material;
using kit::meshObject;

engine::SceneObject& buildSharkTemplate(engine::World& w, engine::Transform& target,
                                        const engine::SceneObject* radarPanel) {
  auto& shark = w.createObject("Shark");
  shark.setTag("shark");
  auto& trigger = shark.addComponent<engine::SphereCollider>();
  trigger.radius = 1.2f;
  trigger.isTrigger = true;
  shark.addComponent<Enemy_Shark_Attack>().target = &target;
  // Without a panel the shark is simply not tracked; the rest of the build is the same.
  if (radarPanel) trackOnRadar(shark, *radarPanel, RadarMarkerKind::Shark);
  auto skin = material("shark", {0.42f, 0.47f, 0.52f, 1.0f});
  // Made when first drawn (never in a headless run); the template's copies share its unread recipes, so each
  // mesh is made once for all of them.
  auto& body = meshObject(w, "Body", &shark, engine::MeshRecipe([] {
                            return meshes::sharkBody({3.0f, 0.6f, 0.8f, 16, 20});
                          }),
                          skin, {0.0f, -0.35f, 0.0f});
  meshObject(w, "Fin", &body, engine::MeshRecipe([] { return meshes::sharkFin(0.7f, 0.7f); }), skin,
             {0.0f, 0.35f, 0.1f});
  // The tail is an empty hinge at the rear of the body, with the fin mesh set 0.2 behind it.
  // Turning the hinge therefore swings the fin instead of spinning it in place.
  auto& tail = w.createObject("Tail", &body);
  tail.transform().setLocalPosition({0.0f, 0.0f, -1.4f});
  meshObject(w, "TailFin", &tail, engine::MeshRecipe([] { return meshes::sharkFin(0.5f, 0.4f); }), skin,
             {0.0f, 0.0f, -0.2f}, {0.0f, 0.0f, 90.0f});
  // The tail sweeps side to side while "isSwim1" is on.
  auto swim = std::make_shared<engine::AnimationClip>("swim", engine::ClipWrap::PingPong);
  // The curve goes from -28 to 28 degrees in 0.45 s and the ping-pong wrap plays it back, so a
  // full sweep and return takes 0.9 s.
  swim->add("Body/Tail", engine::Channel::RotationY,
            engine::AnimationCurve::easeInOut(0.0f, -28.0f, 0.45f, 28.0f));
  engine::AnimatorController c;
  c.addParameter("isSwim1", engine::ParameterType::Bool, 0.0f);
  c.addState("Idle", nullptr);
  c.addState("Swim", swim);
  c.addTransition("Idle", "Swim", 0.2f).conditions.push_back({"isSwim1", engine::ConditionMode::If, 0.0f});
  c.addTransition("Swim", "Idle", 0.2f).conditions.push_back({"isSwim1", engine::ConditionMode::IfNot, 0.0f});
  shark.addComponent<engine::Animator>().setController(c);
  shark.setActive(false);
  return shark;
}

}  // namespace trawler
