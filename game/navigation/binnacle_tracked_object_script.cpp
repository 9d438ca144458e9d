#include "game/navigation/binnacle_tracked_object_script.h"

#include "engine/core/scene_object.h"
#include "game/navigation/binnacle_script.h"

namespace trawler {

BinnacleTrackedObjectScript::BinnacleTrackedObjectScript(const BinnacleTrackedObjectScript& other)
    : engine::ComponentOf<BinnacleTrackedObjectScript>(other), radarMarkerImage(other.radarMarkerImage) {}

// The first registration waits for the start: by then every object of the scene, the radar included, has
// come alive and published the default marker. Later enables register at once.
void BinnacleTrackedObjectScript::onStart() {
  started_ = true;
  Register();
}

void BinnacleTrackedObjectScript::onEnable() {
  if (started_) Register();
}

void BinnacleTrackedObjectScript::onDisable() {
  if (registered_) Remove();
}

// Whatever registered it, an object that is going must not leave entries behind.
void BinnacleTrackedObjectScript::onDestroy() {
  Remove();
}

void BinnacleTrackedObjectScript::Register() {
  if (registered_) return;
  registered_ = BinnacleScript::RegisterRadarObject(object(), radarMarkerImage.get()) != nullptr;
}

void BinnacleTrackedObjectScript::Remove() {
  BinnacleScript::RemoveRadarObject(object());
  registered_ = false;
}

}  // namespace trawler
