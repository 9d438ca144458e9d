#pragma once
// The HUD's radar, built from code: the panel with the minimap picture, the compass rose, the layer that
// holds the markers, the marker templates and the minimap camera drawing into the "minimap" texture.
//
// Objects (under the canvas):
//   "Radar"                      panel in the top right corner, BinnacleScript
//     "MiniMap"                  the minimap camera's picture (sprite = the texture's name)
//     "compassingObjects"        compass rose, turned with the heading
//     "__RadarLayer"             the markers, centred on the panel
//     "PlayerMarker"             the boat at the centre (fixed: the display is heading-up)
//     "__MarkerTemplates"        inactive holder of the marker templates:
//       "defaulMarkerImage"      sprite "marker_default"  white dot
//       "SpotMarker"             sprite "marker_spot"     green circle
//       "SharkMarker"            sprite "marker_shark"    red triangle
//       "FinishMarker"           sprite "marker_finish"   yellow square flag
// and at the scene's root "miniMapCamera", which the radar moves over the boat every frame.
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/navigation/binnacle_tracked_object_script.h"

namespace trawler {

enum class RadarMarkerKind { Default, FishingSpot, Shark, Finish };

inline constexpr const char* kMiniMapTexture = "minimap";
// The radar dial is 320 reference pixels wide (213 on a 720p screen): a texture of 256 holds all it shows.
inline constexpr int kMiniMapTextureSize = 256;
inline constexpr const char* kMarkerTemplatesName = "__MarkerTemplates";

// Builds the radar under `canvas` and returns the panel.
engine::SceneObject& buildRadarPanel(engine::World& world, engine::SceneObject& canvas);

// The object name and the sprite name of each kind's template.
const char* radarMarkerTemplateName(RadarMarkerKind kind);
const char* radarMarkerSprite(RadarMarkerKind kind);

// The panel's template for that kind, or null when the panel has none.
engine::Image* radarMarkerTemplate(const engine::SceneObject& panel, RadarMarkerKind kind);

// Marks `tracked` for the radar with the panel's marker of that kind.
BinnacleTrackedObjectScript& trackOnRadar(engine::SceneObject& tracked, const engine::SceneObject& panel,
                                          RadarMarkerKind kind);

}  // namespace trawler
