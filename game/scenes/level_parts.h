#pragma once
// The pieces a level scene is assembled from (level_scene.cpp puts them together).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "game/scenes/level_data.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace trawler {

class SteeringWheel;

// Water, fishing spots, obstacles, the finish, scenery and light, from the level file. Objects that the radar
// tracks are marked against `radarPanel`.
void buildLevelWorld(engine::World& w, const LevelData& d, const engine::SceneObject& radarPanel);

// Moves the still parts (meshes only) of `holders` under one object, "StaticScenery", whose CombineChildren
// merges them into one mesh per material at the start; the holders keep their colliders and tags.
inline constexpr std::string_view kStaticSceneryName = "StaticScenery";
void combineStaticScenery(engine::World& w, const std::vector<engine::SceneObject*>& holders);

// Life in the harbour: the radio's music that fades with the distance, a dinghy swinging at its mooring.
void buildHarbourLife(engine::World& w, const LevelData& d);

// The traffic of the level file (paths and the boats and figures that travel them). False with a message
// naming the field when the file's traffic is malformed.
bool buildLevelTraffic(engine::World& w, const LevelData& d, std::string* error);
// The same checks without building anything.
bool levelTrafficIsValid(const LevelData& d, std::string* error);

// The shark template (inactive), its target and the spawner.
void buildSharks(engine::World& w, const LevelData& d, const engine::SceneObject& radarPanel);

// The crash explosion and the spot burst, as inactive templates that remove themselves when spent.
struct EffectTemplates {
  engine::SceneObject* crash = nullptr;
  engine::SceneObject* burst = nullptr;
};
EffectTemplates buildEffectTemplates(engine::World& w);

// The eight boats, inactive, at the level's start, each driving as its catalogue entry says.
std::vector<engine::SceneObject*> buildShips(engine::World& w, const LevelData& d, SteeringWheel* wheel,
                                             const EffectTemplates& effects);

// The HUD canvas with every field of InGameUI, the wheel, the throttle lever, the buttons and the panels.
struct Hud {
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* radarPanel = nullptr;
  SteeringWheel* wheel = nullptr;
  // What the level's feedback drives (level_feedback.h).
  engine::Image* haulRing = nullptr;
  engine::Text* speed = nullptr;
  engine::Text* failedReason = nullptr;
  engine::SceneObject* greenBar = nullptr;
};
// `dispatcher` carries InGameUI; `fishing` carries Fishing_Operation (the collect button's target).
Hud buildHud(engine::World& w, engine::SceneObject& dispatcher, engine::SceneObject& fishing);

// What the HUD adds once the camera is built: the camera-view button, the frame-rate readout, the controls
// help (a button on the pause panel, and once on a player's first level) and the pause keys.
void buildHudTools(engine::World& w, const Hud& hud, engine::SceneObject& dispatcher,
                   engine::SceneObject& mainCamera);

}  // namespace trawler
