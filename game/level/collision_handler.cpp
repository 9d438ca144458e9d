/*
 * Turns the boat's physics callbacks into level events. An obstacle hit must first win
 * claimLevelResult; after that the effect, camera marker, camera mode, fail state, fail panel and
 * blast follow in that order. A fishing spot needs no claim: it is queued for destruction, and the
 * anchor and collect button are handed over to the fishing code. Both paths show their effect by
 * copying a template and parenting the copy to this object.
 */
#include "game/level/collision_handler.h"

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/boat/boat_controller.h"
#include "game/boat/camera_smooth_follow_with_rotation.h"
#include "game/boat/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"

namespace trawler {

bool CollisionHandler::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<CollisionHandler> ops{
      {"DisableCollider", &CollisionHandler::DisableCollider},
      {"lFailCall", &CollisionHandler::lFailCall},
      {"CreateParticleOnCollision", &CollisionHandler::CreateParticleOnCollision},
      {"CreateParticleOnCollisionCoin", &CollisionHandler::CreateParticleOnCollisionCoin},
  };
  return ops.call(*this, op, v);
}

void CollisionHandler::onCreate() {
  mee(world()) = this;
}

void CollisionHandler::DisableCollider() {
  if (engine::Collider* c = _cCollider.get()) c->setEnabled(false);
}

void CollisionHandler::lFailCall() {
  GlobalVariables::of(world()).mGameState = eGAME_STATE::LevelFailed;
}

void CollisionHandler::spawnEffect(const engine::Ref<engine::SceneObject>& effect, const char* field,
                                   const glm::vec3& position) {
  // A missing template costs only the effect: the callers carry on, so a crash still ends the
  // level.
  if (!effect) {
    engine::log(std::string("CollisionHandler on \"") + object().name() + "\" has no " + field +
                " template; no effect is shown");
    return;
  }
  engine::SceneObject& copy = world().instantiate(*effect);
  copy.transform().setPosition(position);
  copy.transform().setParent(&transform(), true);
  // Templates may wait inactive in the scene; the copy plays.
  copy.setActive(true);
}

void CollisionHandler::CreateParticleOnCollision(const glm::vec3& position) {
  spawnEffect(_Particle, "_Particle", position);
}

void CollisionHandler::CreateParticleOnCollisionCoin(const glm::vec3& position) {
  spawnEffect(_crackers, "_crackers", position);
}

void CollisionHandler::onCollisionEnter(const engine::Collision& collision) {
  // The tag is tested first because the claim has a side effect: touching anything else must not
  // use up the level's result.
  if (collision.tag != _sObstacleTag || !claimLevelResult(world(), LevelOutcome::Crash)) return;
  engine::log("Hit Something...");
  // A collision may arrive without contact points; the boat's own position then stands in for the
  // point of impact.
  const glm::vec3 point =
      collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
  CreateParticleOnCollision(point);

  // The marker and the camera mode are set before SetTargetForCameraToFollow, which takes no
  // argument and so cannot be told the target.
  engine::SceneObject& marker = world().createObject(std::string(kCrashViewName));
  marker.transform().setPosition(point);
  marker.transform().setParent(&transform(), true);

  GlobalVariables::of(world()).mCameraMode = e_CAMERA_MODE::CrashView;
  if (CameraSmoothFollowWithRotation* cam = CameraSmoothFollowWithRotation::Instance(world()))
    cam->SetTargetForCameraToFollow();
  // This only records the state; the payout and the panel come from OnLevelFail, which reads the
  // Crash outcome stored by the claim.
  lFailCall();
  if (InGameUI* ui = InGameUI::instance(world()).get()) ui->OnLevelFail();
  if (SoundManager* s = SoundManager::instance(world()).get()) s->BlastEffect();
}

void CollisionHandler::onTriggerStay(engine::Collider& other) {
  engine::SceneObject& spot = other.object();
  // Each spot is taken once, even when a second physics step of the frame still sees it.
  if (!spot.compareTag("Fuel") || spot.destroyQueued()) return;
  CreateParticleOnCollisionCoin(spot.transform().localPosition());
  world().destroy(spot);
  // The boat is held until the flag is cleared, by a release step of Fishing_Operation or by
  // InGameUI::AnchorUp.
  if (BoatController* boat = BoatController::instance(world()).get()) boat->isAnchorDown = true;
  if (InGameUI* ui = InGameUI::instance(world()).get(); ui && ui->CollectFish_Btn)
    ui->CollectFish_Btn->setActive(true);
}

}  // namespace trawler
