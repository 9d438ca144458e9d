#include "app/engine_target.h"

#include "engine/core/log.h"

namespace trawler::app {

namespace {
constexpr std::string_view kTagPrefix = "tag:";
}

engine::SceneObject* EngineTarget::resolveActive(const std::string& name) const {
  engine::World& w = const_cast<engine::Engine&>(engine_).world();
  if (name.rfind(kTagPrefix, 0) == 0) return w.findWithTag(name.substr(kTagPrefix.size()));
  return w.find(name);
}

void EngineTarget::runFrame() { engine_.frame(engine_.fixedFrameDelta()); }

bool EngineTarget::finished() const {
  if (quitRequested_) return true;
  return frameLimit_ >= 0 && static_cast<long>(engine_.framesRun()) >= frameLimit_;
}

std::optional<glm::vec2> EngineTarget::uiCentre(const std::string&) { return std::nullopt; }

void EngineTarget::pointer(const std::string&, glm::vec2) {}

void EngineTarget::axis(const std::string&, double) {}

void EngineTarget::backKey() {}

void EngineTarget::host(const std::string& object, const std::string& method,
                        const std::optional<std::string>& argument) {
  if (engine::SceneObject* o = engine_.world().find(object))
    o->sendMessage(method, argument ? engine::Value(*argument) : engine::Value());
}

std::string EngineTarget::autopilot(bool on) {
  if (!autopilotSwitch) return "this build has no autopilot";
  return autopilotSwitch(on);
}

std::optional<std::optional<std::string>> EngineTarget::text(const std::string& name) {
  engine::SceneObject* o = resolveActive(name);
  if (!o) return std::nullopt;
  return std::optional<std::string>{};
}

std::optional<bool> EngineTarget::active(const std::string& name) {
  engine::World& w = engine_.world();
  engine::SceneObject* o =
      name.rfind(kTagPrefix, 0) == 0 ? w.findWithTag(name.substr(kTagPrefix.size())) : w.findAny(name);
  if (!o) return std::nullopt;
  return o->activeInHierarchy();
}

std::optional<Pose> EngineTarget::pose(const std::string& name) {
  engine::SceneObject* o = resolveActive(name);
  if (!o) return std::nullopt;
  return Pose{o->transform().position(), o->transform().eulerAngles()};
}

std::string EngineTarget::screenshot(const std::string& file) {
  engine::log("screenshot: a headless run draws no picture; " + file + " was not written");
  return {};
}

}  // namespace trawler::app
