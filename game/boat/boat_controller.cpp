/*
 * Turns the boat's state into physics once per step and drives the engine sound. Trigger callbacks
 * leave the water volume in waterSurface; onStep reads it, passes a BoatStepInputs to
 * computeBoatForces, applies the result and clears the reference, so a step with no new report
 * applies no water forces. The anchor flag acts twice: onFrame ramps the body's linear drag, and
 * onStep passes the flag into the force model. The same trigger callback checks for a stop in the
 * finish volume.
 */
#include "game/boat/boat_controller.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/boat/finish_judge.h"
#include "game/boat/steering_wheel.h"
#include "game/boat/water_surface.h"
#include "game/core/game_manager.h"

namespace trawler {
namespace {

constexpr std::string_view kFinishName = "EndStation";
constexpr std::string_view kThrottleAxis = "Vertical";

}  // namespace

void BoatController::onCreate() {
  instance(world()) = this;

  engine::RigidBody* body = object().getComponent<engine::RigidBody>();
  if (!body) body = &object().addComponent<engine::RigidBody>();
  // Mass, angular drag and centre of mass are copied to the body here and nowhere else in this
  // class, replacing what an existing body had. The force model reads the hull settings afresh
  // each step.
  body->mass = mass;
  body->linearDrag = kFreeDrag;
  body->angularDrag = angularDrag;
  body->centerOfMass = {0.0f, cogY, 0.0f};
  body->interpolate = true;
  rb = body;

  // A body with no shape never meets the water: give it the hull box.
  if (!object().getComponentInChildren<engine::Collider>(true))
    object().addComponent<engine::BoxCollider>().size = size;

  engine::AudioSource* source = object().getComponent<engine::AudioSource>();
  if (!source) source = &object().addComponent<engine::AudioSource>();
  source->setClip(engineSound);
  source->setLoop(true);
  source->play();
  audioS = source;
}

void BoatController::onFrame() {
  engine::RigidBody* body = rb.get();
  if (!body) return;
  if (isAnchorDown) {
    // Closes a fraction dt * 0.2 of the remaining gap, so drag climbs fast at first and then
    // slows: with dt 0.02 the first frame goes from 0.1 to 0.1396.
    body->linearDrag =
        engine::math::lerp(body->linearDrag, kAnchorDrag, world().clock().deltaTime() * kAnchorDragRate);
  } else {
    body->linearDrag = kFreeDrag;
  }
}

void BoatController::onTriggerStay(engine::Collider& other) {
  if (WaterSurface* water = other.object().getComponent<WaterSurface>()) waterSurface = water;
  if (other.object().name() == kFinishName) TestLevelComplete();
}

bool BoatController::TestLevelComplete() {
  engine::RigidBody* body = rb.get();
  if (!body) return false;
  const glm::vec3 v = body->velocity();
  // Both sides are squared, which saves a root: 0.2 means a speed of about 0.45.
  if (glm::dot(v, v) > kStopSpeedSqr) return false;
  // The level's judge, whether its object is active or not; none outside a level.
  const auto& judges = world().componentsOf<FinishJudge>();
  return !judges.empty() && judges.front()->boatStoppedInFinish();
}

void BoatController::onStep() {
  WaterSurface* water = waterSurface.get();
  engine::RigidBody* body = rb.get();
  if (!water || !body) {
    // Returning here also skips updateEngineSound, so away from water the source keeps its last
    // volume and pitch.
    waterSurface.reset();
    return;
  }
  const engine::Collider* volumeShape = water->object().getComponent<engine::Collider>();
  if (!volumeShape) {
    waterSurface.reset();
    return;
  }

  float throttle = 0.0f;
  float wheel = 0.0f;
  if (canControl) {
    if (const engine::Input* input = world().services().input) throttle = input->axis(kThrottleAxis);
    if (const SteeringWheel* steer = _steerControl.get())
      wheel = steer->wheelAngle / steer->maximumSteeringAngle;
  }

  const engine::Transform& t = transform();
  BoatStepInputs in;
  in.localToWorld = t.localToWorld();
  in.rotation = t.rotation();
  in.velocity = body->velocity();
  in.time = world().clock().time();
  in.waterLevel = waterLevel_.of(*volumeShape);
  if (const engine::PhysicsWorld* physics = world().services().physics) in.gravity = physics->gravity();
  in.throttle = throttle;
  in.wheel = wheel;
  in.anchorDown = isAnchorDown;

  const BoatForces f = computeBoatForces(hull(), *water, in);
  body->addForceAtPosition(f.buoyancy, f.buoyancyPoint);
  if (f.propellerInWater) body->addForceAtPosition(f.thrust, f.propellerPoint);
  body->addForceAtPosition(f.quadraticDrag, f.dragPoint);
  body->addForceAtPosition(f.linearDrag, body->worldCenterOfMass());
  body->addTorque(f.torque);

  updateEngineSound(throttle, world().clock().deltaTime());
  waterSurface.reset();
}

bool BoatController::gameOver() {
  engine::World& w = world();
  if (noManagerWorld_ == &w && noManagerAt_ == w.componentSetVersion()) return false;
  GameManager* gm = GameManager::Instance(w);
  // An empty Instance result alone is not cached; the component list must be empty too.
  if (!gm && w.componentsOf<GameManager>().empty()) {
    noManagerWorld_ = &w;
    noManagerAt_ = w.componentSetVersion();
  }
  return gm && gm->isGameOver;
}

void BoatController::updateEngineSound(float throttle, float dt) {
  engine::AudioSource* source = audioS.get();
  if (gameOver()) {
    if (source) source->setVolume(0.0f);
    return;
  }
  const float load = std::abs(throttle);
  // Pitch follows this lagging value while volume follows the throttle directly. At rest they
  // settle at 0.3 and 0.5, at full throttle at 1.0 and 1.5.
  rpmPitch = engine::math::lerp(rpmPitch, load, dt * 0.4f);
  if (!source) return;
  source->setVolume(load + 0.5f);
  source->setPitch(rpmPitch * 0.7f + 0.3f);
}

}  // namespace trawler
