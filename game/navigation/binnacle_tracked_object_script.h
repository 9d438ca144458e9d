#pragma once
// Marks its object for the radar: while the object is active and this component enabled, the radar shows
// a marker for it (its own radarMarkerImage, or the radar's default marker). Disabling, deactivating or
// destroying takes the marker away with its object.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace trawler {

class BinnacleTrackedObjectScript : public engine::ComponentOf<BinnacleTrackedObjectScript> {
 public:
  engine::Ref<engine::Image> radarMarkerImage;  // none: the radar's default marker

  BinnacleTrackedObjectScript() = default;
  // A copy is a new tracked object: it registers on its own and owns no marker yet.
  BinnacleTrackedObjectScript(const BinnacleTrackedObjectScript& other);

  // Whether this component's object has an entry in the radar's registry through this component.
  bool onRadar() const { return registered_; }

 protected:
  void onEnable() override;
  void onStart() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void Register();
  void Remove();

  bool started_ = false;
  bool registered_ = false;
};

}  // namespace trawler
