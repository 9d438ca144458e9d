#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/fps_readout.h"
#include "game/level/hud_fps.h"
#include "game/level/in_game_ui.h"
#include "game/level/pause_keys.h"
#include "game/scenes/help_panel.h"
#include "game/scenes/level_feedback.h"
#include "game/scenes/level_parts.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {

void buildHudTools(engine::World& w, const Hud& hud, engine::SceneObject& dispatcher,
                   engine::SceneObject& mainCamera) {
  engine::SceneObject& canvas = *hud.canvas;
  InGameUI& ui = *dispatcher.getComponent<InGameUI>();

  // Under the pause button: steps through the camera views (C on the keyboard, X on a controller).
  kit::button(w, "CameraView", canvas, kit::Rect{{0.0f, 1.0f}, {90.0f, -250.0f}, {120.0f, 120.0f}},
              "button_round", mainCamera, "NextView", {}, "视角", glm::vec4(0.2f, 0.55f, 0.9f, 1.0f));

  // On the top row, left of the radar; hidden unless the setting or F asks for it.
  auto& fps = kit::element(w, "HUDFPS", canvas, kit::Rect{{1.0f, 1.0f}, {-470.0f, -60.0f}, {180.0f, 60.0f}});
  fps.addComponent<HUDFPS>();
  engine::Text& fpsText = kit::text(w, "FPS_text", fps, kit::fill(), "FPS", 36, glm::vec4(1.0f),
                                    engine::Text::Alignment::MiddleRight);
  fpsText.raycastTarget = false;
  fps.addComponent<FpsReadout>().label = &fpsText;

  // The controls, over everything else on the HUD: from the pause panel, and once on a player's first level.
  engine::SceneObject& help = buildHelpPanel(w, canvas);
  if (engine::SceneObject* pausePanel = w.findAny("PausePopUp_panel"))
    kit::button(w, "Help", *pausePanel, kit::Rect{{0.5f, 0.5f}, {-330.0f, -270.0f}, {110.0f, 110.0f}},
                "button_round", help, "Show", {}, "?", glm::vec4(0.2f, 0.55f, 0.9f, 1.0f));
  w.createObject("HelpIntro").addComponent<LevelHelpIntro>().panel = &help;

  // After the camera, so its late hook (the crash's shake) follows the follow camera's.
  auto& feedback = w.createObject("LevelFeedback").addComponent<LevelFeedback>();
  feedback.clock = ui.Time_text;
  if (ui.Time_text) feedback.clockColour = ui.Time_text->colour;
  feedback.haulRing = hud.haulRing;
  feedback.speed = hud.speed;
  feedback.counter = ui.star_text;
  if (ui.FishCollectText) feedback.message = &ui.FishCollectText->object();
  feedback.failedPanel = ui.LF_PopUp;
  feedback.failedReason = hud.failedReason;

  auto& keys = dispatcher.addComponent<LevelPauseKeys>();
  keys.ui = &ui;
  keys.helpPanel = &help;
}

}  // namespace trawler
