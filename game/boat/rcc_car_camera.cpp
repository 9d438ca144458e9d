/*
 * Trails the vehicle in two passes a frame. The first turns the body's velocity into a smoothed
 * sideways drift and a field of view; the second damps heading and height towards the vehicle's
 * and sets position, aim and roll. They share playerRigid and tiltAngle, and the second does
 * nothing until a body has been found.
 */
#include "game/boat/rcc_car_camera.h"

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"

namespace trawler {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

void RCCCarCamera::onCreate() {
  if (engine::Transform* car = playerCar.get()) playerRigid = car->object().getComponent<engine::RigidBody>();
  cam = object().getComponent<engine::Camera>();
}

void RCCCarCamera::onFrame() {
  engine::Transform* car = playerCar.get();
  if (!car) return;
  // The vehicle may have been swapped for another body since the last frame.
  engine::RigidBody* body = car->object().getComponent<engine::RigidBody>();
  if (playerRigid.get() != body) playerRigid = body;

  const glm::vec3 v = body ? body->velocity() : glm::vec3(0.0f);
  const float dt = world().clock().deltaTime();
  const float drift = -car->inverseTransformDirection(v).x;
  tiltAngle = engine::math::lerp(tiltAngle, engine::math::clamp(drift, -kDriftLimit, kDriftLimit), 2.0f * dt);

  if (!cam) cam = object().getComponent<engine::Camera>();
  // With the default 50 and 70, a speed of 25 gives 25 * 3 / 150 = 0.5 and a view of 60 degrees.
  if (engine::Camera* c = cam.get())
    c->setFieldOfView(engine::math::lerp(minimumFOV, maximumFOV, glm::length(v) * 3.0f / 150.0f));
}

void RCCCarCamera::onLateFrame() {
  engine::Transform* car = playerCar.get();
  engine::RigidBody* body = playerRigid.get();
  if (!car || !body) return;
  engine::Transform& self = transform();
  const float dt = world().clock().deltaTime();
  const glm::vec3 v = body->velocity();
  const float speed = glm::length(v);
  const float forwardSpeed = body->transform().inverseTransformDirection(v).z;

  float wantedHeading = car->eulerAngles().y;
  const float wantedHeight = car->position().y + height;
  // Overwrites rotationDamping on each pass: 0 at rest, so the camera of a standing vehicle keeps
  // its heading, and 1.5 at a speed of about 6.7.
  if (useSmoothRotation) rotationDamping = engine::math::lerp(0.0f, 3.0f, speed * 3.0f / 40.0f);
  // Reversing: go round to the front so the player sees where the vehicle is heading.
  if (forwardSpeed * 3.0f < -10.0f) wantedHeading += 180.0f;

  const float heading = engine::math::lerpAngle(self.eulerAngles().y, wantedHeading, rotationDamping * dt);
  // One unit lower at rest, rising to the full height as speed nears 6.7.
  const float lift = engine::math::lerp(-1.0f, 0.0f, speed * 3.0f / 20.0f);
  const float camHeight = engine::math::lerp(self.position().y, wantedHeight + lift, heightDamping * dt);

  const glm::vec3 carPos = car->position();
  glm::vec3 pos = carPos - (engine::math::angleAxis(heading, kUp) * glm::vec3(0.0f, 0.0f, 1.0f)) * distance;
  pos.y = camHeight;
  self.setPosition(pos);
  self.lookAt({carPos.x, carPos.y + heightOffset, carPos.z});

  // The roll goes in last because lookAt sets the rotation anew; tiltAngle may reach 35, but at
  // most 10 degrees show.
  glm::vec3 euler = self.eulerAngles();
  euler.z = engine::math::clamp(tiltAngle, -kRollLimit, kRollLimit);
  self.setEulerAngles(euler);
}

}  // namespace trawler
