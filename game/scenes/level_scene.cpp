#include "game/scenes/level_scene.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/generated_clips.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/boat/camera_smooth_follow_with_rotation.h"
#include "game/boat/camera_views.h"
#include "game/boat/rcc_car_camera.h"
#include "game/boat/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"
#include "game/scenes/level_data.h"
#include "game/scenes/level_parts.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {
namespace {

engine::SceneObject& buildMainCamera(engine::World& w, const LevelData& d) {
  auto& cam = w.createObject("MainCamera");
  cam.setTag(engine::Camera::kMainCameraTag);
  cam.transform().setPosition(d.boatStart + glm::vec3(0.0f, 6.0f, -30.0f));
  auto& camera = cam.addComponent<engine::Camera>();
  camera.setFieldOfView(55.0f);
  camera.setClipPlanes(0.3f, 900.0f);
  cam.addComponent<engine::AudioListener>();
  cam.addComponent<engine::AudioSource>().setPlayOnEnable(false);  // the sound manager's one-shots
  // Enabled by the level manager once the chosen boat is active.
  auto& follow = cam.addComponent<CameraSmoothFollowWithRotation>();
  follow.setEnabled(false);
  // The chase camera, one of the views the HUD's view button steps through; the boat sets its target.
  auto& chase = cam.addComponent<RCCCarCamera>();
  chase.setEnabled(false);
  auto& views = cam.addComponent<CameraViewSwitch>();
  views.follow = &follow;
  views.chase = &chase;
  return cam;
}

// What a player sees instead of a level whose file cannot be read: the reason, and the way home.
void buildBrokenLevel(engine::World& w, const std::string& why) {
  w.createObject("GameManager").addComponent<GameManager>();
  auto& back = w.createObject("LevelUnavailable");
  auto& ui = back.addComponent<InGameUI>();
  (void)ui;
  engine::SceneObject& canvas = kit::canvas(w, "HUD");
  kit::text(w, "LevelError", canvas, kit::Rect{{0.5f, 0.6f}, {0.0f, 0.0f}, {1700.0f, 300.0f}},
            "这一关无法打开\n" + why, 40, glm::vec4(1.0f));
  kit::button(w, "LC_Close", canvas, kit::Rect{{0.5f, 0.3f}, {0.0f, 0.0f}, {360.0f, 120.0f}},
              "button_rounded", back, "OnClick", std::string("LC_Close"), "主页",
              glm::vec4(0.2f, 0.55f, 0.9f, 1.0f));
}

}  // namespace

std::string levelSceneName(int level) {
  return "Level" + std::to_string(level);
}

bool buildLevelScene(engine::World& w, int level) {
  std::string error;
  std::optional<LevelData> data = loadLevelFile(levelFile(level), &error);
  if (!data) {
    engine::log("Level " + std::to_string(level) + " cannot start: " + error);
    buildBrokenLevel(w, error);
    return false;
  }
  const LevelData& d = *data;
  {
    // The traffic is read first, so a malformed entry stops the level before anything is built.
    std::string why;
    if (!levelTrafficIsValid(d, &why)) {
      engine::log("Level " + std::to_string(level) + " cannot start: " + d.file + ": " + why);
      buildBrokenLevel(w, d.file + ": " + why);
      return false;
    }
  }

  // The persistent manager: the first scene of the run makes it, later ones bring a copy that goes.
  w.createObject("GameManager").addComponent<GameManager>();

  // The HUD's dispatcher and the fishing operation first, so the HUD can wire its buttons to them.
  auto& hudRoot = w.createObject("InGameUI");
  hudRoot.addComponent<InGameUI>();
  auto& fishingObject = w.createObject("Fishing_Operation");
  fishingObject.addComponent<Fishing_Operation>();
  Hud hud = buildHud(w, hudRoot, fishingObject);
  // The counter reads the catch against the quota from the start, as the haul will write it.
  if (engine::Text* counter = hudRoot.getComponent<InGameUI>()->star_text.get())
    counter->text = " 0/" + std::to_string(d.TargetFishCollection) + "千克";

  buildLevelWorld(w, d, *hud.radarPanel);
  buildSharks(w, d, *hud.radarPanel);
  std::string trafficError;
  if (!buildLevelTraffic(w, d, &trafficError)) engine::log(d.file + ": " + trafficError);
  EffectTemplates effects = buildEffectTemplates(w);
  std::vector<engine::SceneObject*> ships = buildShips(w, d, hud.wheel, effects);
  engine::SceneObject& camera = buildMainCamera(w, d);
  buildHudTools(w, hud, hudRoot, camera);
  buildSoundManager(w);

  // Last: at its creation it activates the chosen boat and starts the follow camera.
  auto& managerObject = w.createObject("LevelManager");
  auto& manager = managerObject.addComponent<LevelManager>();
  for (engine::SceneObject* s : ships) manager.Ships.emplace_back(s);
  manager.GreenBar = hud.greenBar->getComponent<engine::Image>();
  manager.TargetFishCollection = d.TargetFishCollection;
  manager.LevelTime = d.LevelTime;
  return true;
}

void registerLevelScenes(engine::World& world) {
  for (int level = 1; level <= kLevelCount; ++level)
    world.scenes().add(levelSceneName(level), [level](engine::World& w) { buildLevelScene(w, level); });
}

}  // namespace trawler
