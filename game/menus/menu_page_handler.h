#pragma once
// The main menu: a pass-through title screen. One second after it is shown it acts as if "BTN_PLAY" had been
// pressed and moves on to the boat selection through the loading scene. Every button calls OnClick with its
// own name, which acts 1.0 s later.
#include <string>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class Animator;
}

namespace trawler {

class MenuPageHandler : public engine::ComponentOf<MenuPageHandler> {
 public:
  static constexpr float kDispatchDelay = 1.0f;

  engine::Ref<engine::Animator> playBG;         // the play button's light, on for one second
  engine::Ref<engine::SceneObject> likeBtn;     // slides in at creation
  engine::Ref<engine::SceneObject> settingBtn;  // slides in at creation
  engine::Ref<engine::SceneObject> SettingPage;

  // The stored handler, or the first live one, which is then stored.
  static MenuPageHandler* Instance(engine::World& w) { return engine::publishedOrFirst<MenuPageHandler>(w); }

  // Starts the button dispatch and returns at once: the action follows 1.0 s later. Every call counts.
  void OnClick(const std::string& _click);
  void OnClickComplete(const std::string& _click);
  // A bounce of the scale on the first active object of that name, unless it is already tweening.
  void OnButtonActiveEffect(const std::string& _btnName);
  void OnRemoveTween(engine::SceneObject* object);

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onCreate() override;

 private:
  engine::Routine LightAnim();
  engine::Routine Dispatch(std::string click);
  void SlideIn(engine::SceneObject* button, float localX);
};

}  // namespace trawler
