#pragma once
// The script driver's target over the real engine: inputs go in through the same paths a device uses.
#include <functional>
#include <optional>
#include <string>

#include "app/script/script_target.h"
#include "engine/runtime/engine.h"

namespace trawler::app {

class EngineTarget : public ScriptTarget {
 public:
  EngineTarget(engine::Engine& engine, long frameLimit) : engine_(engine), frameLimit_(frameLimit) {}

  void runFrame() override;
  double frameSeconds() const override { return engine_.fixedFrameDelta(); }
  std::optional<glm::vec2> uiCentre(const std::string& name) override;
  std::optional<std::string> tapLandsElsewhere(const std::string& name, glm::vec2 at) override;
  void pointer(const std::string& phase, glm::vec2 position) override;
  void axis(const std::string& name, double value) override;
  void backKey() override;
  std::string key(const std::string& name, const std::string& phase) override;
  void host(const std::string& object, const std::string& method,
            const std::optional<std::string>& argument) override;
  std::string autopilot(bool on) override;
  std::optional<std::optional<std::string>> text(const std::string& name) override;
  std::optional<bool> active(const std::string& name) override;
  std::optional<Pose> pose(const std::string& name) override;
  std::string screenshot(const std::string& file) override;
  bool finished() const override;

  void requestQuit() { quitRequested_ = true; }
  // The game's autopilot, when the build has one: switches it on or off, or says why it cannot.
  std::function<std::string(bool)> autopilotSwitch;

 private:
  // "tag:T" names the first active object with tag T; otherwise the first active object of that name.
  engine::SceneObject* resolveActive(const std::string& name) const;
  // The same among UI elements.
  engine::SceneObject* resolveUiElement(const std::string& name) const;

  engine::Engine& engine_;
  long frameLimit_;
  bool quitRequested_ = false;
};

}  // namespace trawler::app
