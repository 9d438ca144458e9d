#pragma once
// The player's boat: buoyancy that follows the hull's depth and rocks with the waves, thrust from the
// throttle tilted by the wheel, water drag, a turning torque growing with the square of the forward speed,
// the engine sound; at rest in the finish volume "EndStation" it tells the level's FinishJudge.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/boat/boat_forces.h"
#include "game/boat/hull_settings.h"
#include "game/boat/steering_wheel.h"
#include "game/boat/water_level.h"
#include "game/boat/water_surface.h"

namespace trawler {

// The handling fields (`mass`, `motorForce`, `rudderSensivity`, `angularDrag`, `cogY`, `volume`, `size`,
// `drag`) are the boat's HullSettings, so a scene gives a boat its catalogue entry in one assignment.
class BoatController : public engine::ComponentOf<BoatController>, public HullSettings {
 public:
  // The last created boat controller: the player's boat. Other components raise and lower its anchor.
  static engine::Ref<BoatController>& instance(engine::World& w) {
    return engine::published<BoatController>(w);
  }

  bool canControl = true;
  engine::AudioClipPtr engineSound;
  float rpmPitch = 0.0f;
  engine::Ref<WaterSurface> waterSurface;  // the volume reported in the last step; cleared every step
  engine::Ref<SteeringWheel> _steerControl;
  bool isAnchorDown = false;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::AudioSource> audioS;

  // Linear drag: while the anchor is up, and the value the anchor's drag climbs toward.
  static constexpr float kFreeDrag = 0.1f;
  static constexpr float kAnchorDrag = 10.0f;
  static constexpr float kAnchorDragRate = 0.2f;
  // Squared speed at or below which the boat counts as stopped at the finish.
  static constexpr float kStopSpeedSqr = 0.2f;

  const HullSettings& hull() const { return *this; }
  HullSettings& hull() { return *this; }
  // While the boat stays in "EndStation": at rest, it asks the level's judge; true when that won the level.
  bool TestLevelComplete();

  void onTriggerStay(engine::Collider& other) override;

 protected:
  void onCreate() override;
  void onFrame() override;
  void onStep() override;

 private:
  void updateEngineSound(float throttle, float dt);
  bool gameOver();

  WaterLevel waterLevel_;
  // The world and component set at which the world had no game manager at all: none can be found until that
  // set changes (one that exists but is inactive is looked up each time, as it may be activated).
  const engine::World* noManagerWorld_ = nullptr;
  std::uint64_t noManagerAt_ = 0;
};

}  // namespace trawler
