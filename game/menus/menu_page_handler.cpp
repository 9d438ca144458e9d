/*
 * Runs the title menu: creation starts the light routine, two button slides and a press of play
 * made by the code itself. Real presses and that one share a path, in which OnClick starts a
 * routine that waits and then hands the name to OnClickComplete. That method either changes scene
 * through the name left in GlobalVariables, opens or closes the settings page, or just logs; a
 * name it does not know does nothing.
 */
#include "game/menus/menu_page_handler.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"
#include "game/core/global_variables.h"

namespace trawler {
bool MenuPageHandler::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<MenuPageHandler> ops{
      {"OnClick", &MenuPageHandler::OnClick},
      {"OnClickComplete", &MenuPageHandler::OnClickComplete},
      {"OnButtonActiveEffect", &MenuPageHandler::OnButtonActiveEffect},
      {"OnRemoveTween", &MenuPageHandler::OnRemoveTween},
  };
  return ops.call(*this, op, v);
}

void MenuPageHandler::onCreate() {
  startRoutine(LightAnim(), "LightAnim");
  SlideIn(likeBtn.get(), -357.0f);
  SlideIn(settingBtn.get(), 357.0f);
  // The auto-advance: the menu passes on by itself, exactly as a press of the play button would.
  OnClick("BTN_PLAY");
}

void MenuPageHandler::SlideIn(engine::SceneObject* button, float localX) {
  engine::TweenEngine* tweens = world().services().tweens;
  // Only x is given to the tween, so the button keeps its own height and depth while it slides.
  if (!button || !tweens) return;
  tweens->moveTo(*button, engine::AxisValues{.x = localX},
                 {.time = 1.0f, .delay = 2.0f, .space = engine::Space::Local});
}

engine::Routine MenuPageHandler::LightAnim() {
  co_await engine::seconds(1.5f);
  // The light is on from 1.5 s to 2.5 s after the routine starts. The reference is read again
  // after each wait instead of keeping a pointer across it.
  if (engine::Animator* a = playBG.get()) a->setEnabled(true);
  co_await engine::seconds(1.0f);
  if (engine::Animator* a = playBG.get()) a->setEnabled(false);
}

void MenuPageHandler::OnClick(const std::string& _click) {
  startRoutine(Dispatch(_click));
}

// The name is taken by value because the routine outlives the call that starts it; a reference
// could point to a dead string after the wait.
engine::Routine MenuPageHandler::Dispatch(std::string click) {
  co_await engine::seconds(kDispatchDelay);
  OnClickComplete(click);
}

void MenuPageHandler::OnClickComplete(const std::string& _click) {
  if (_click == "BTN_PLAY") {
    engine::log("BTN_PLAY");
    GlobalVariables::of(world()).sSceneToBeLoaded = "Upgrade";
    world().loadScene("Loading");
  } else if (_click == "BTN_SETTING") {
    engine::log("BTN_SETTING");
    if (engine::SceneObject* page = SettingPage.get()) page->setActive(true);
  } else if (_click == "BTN_BACK_SETTINGS") {
    engine::log("Settings Back");
    if (engine::SceneObject* page = SettingPage.get()) page->setActive(false);
  } else if (_click == "BTN_RATEUS") {
    engine::log("BTN_RATEUS");
  } else if (_click == "BTN_MG") {
    engine::log("MG Pressed");
  }
}

void MenuPageHandler::OnButtonActiveEffect(const std::string& _btnName) {
  engine::SceneObject* button = world().find(_btnName);
  engine::TweenEngine* tweens = world().services().tweens;
  if (!button || !tweens) return;
  // A press during the bounce does not restart it.
  if (tweens->count(*button) > 0) return;
  tweens->punchScale(*button, {0.25f, 0.25f, 0.0f}, {.time = 0.55f});
}

void MenuPageHandler::OnRemoveTween(engine::SceneObject* object) {
  engine::TweenEngine* tweens = world().services().tweens;
  if (object && tweens && tweens->count(*object) > 0) tweens->stopAll(*object);
}

}  // namespace trawler
