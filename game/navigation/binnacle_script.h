#pragma once
// The navigation display on the HUD's radar panel: places a marker for every tracked object at its bearing
// and scaled distance from the boat, hovers the minimap camera over the boat and turns the compass dials.
// Heading-up by default (the boat's heading points to the top of the radar); north-up when
// markerCompassing is false.
//
// The registry of tracked objects is static (a value of the run's session) and shared by every radar, so
// tracked objects need no reference to the radar; they add and remove themselves
// (BinnacleTrackedObjectScript).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/navigation/radar_geometry.h"
#include "game/navigation/radar_object.h"

namespace trawler {

class BinnacleScript : public engine::ComponentOf<BinnacleScript> {
 public:
  static constexpr const char* kRadarLayerName = "__RadarLayer";
  // Height of the minimap camera above the water plane.
  static constexpr float kMiniMapHeight = 10.0f;

  engine::Ref<engine::Transform> player;        // found at start: the object tagged "Player"
  engine::Ref<engine::Transform> playerCamera;  // found at start: the object tagged "MainCamera"
  engine::Ref<engine::Camera> miniMapCamera;    // none: no minimap
  engine::Ref<engine::Image> defaulMarkerImage;
  float radarRadius = 20.0f;
  float markerCull = 1.5f;
  float stickyMarkerPosition = 1.0f;
  bool markerCompassing = true;
  float northModifier = 0.0f;
  std::vector<engine::Ref<engine::SceneObject>> compassingObjects;
  std::vector<engine::Ref<engine::SceneObject>> reverseCompassingObjects;
  engine::Ref<engine::Transform> radarLayer;  // found at start: the panel's child "__RadarLayer"

  // The default marker of the running radar, for tracked objects without a marker of their own.
  static engine::Ref<engine::Image>& fallbackMarkerImage(engine::World& w);
  // Every tracked object with its marker, in registration order, for the whole run.
  static std::vector<RadarObject>& radarMarkers(engine::World& w);

  // Adds an entry with a new copy of the image (the fallback marker when none is given) and returns the
  // copy; with neither, logs why and registers nothing.
  static engine::Image* RegisterRadarObject(engine::SceneObject& radarMarker_owner,
                                            engine::Image* radarMarker_image);
  // Removes every entry of the object, in order, and destroys their markers' objects.
  static void RemoveRadarObject(engine::SceneObject& radarMarker_owner);

  void DrawRadarMarkers();
  void MiniMapPositioning();
  void Compassing(engine::SceneObject& compassingObject, bool reversed);

  RadarSettings settings() const;

 protected:
  void onEnable() override;
  void onStart() override;
  void onLateFrame() override;

 private:
  // The boat's heading: its rotation about the world up axis, in degrees.
  float yaw() const;
  bool radiusUsable() const;
};

}  // namespace trawler
