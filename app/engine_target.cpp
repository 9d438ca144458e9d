/*
 * Carries out the requests of a script or the demo tour on the running engine, and answers
 * questions about the world between frames. Objects are looked up afresh by name or tag on each
 * call, so no pointer outlives the scene it came from. Pointer, axis and key calls run no frame
 * themselves; the caller follows them with runFrame, as the tour does between a press and its
 * release.
 */
#include "app/engine_target.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/host_bridge.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_lookup.h"

namespace trawler::app {

namespace {
constexpr std::string_view kTagPrefix = "tag:";
}

// The prefix counts only at the very start: "tag:Boat" looks for the tag "Boat", while "my
// tag:Boat" is a plain name.
engine::SceneObject* EngineTarget::resolveActive(const std::string& name) const {
  engine::World& w = const_cast<engine::Engine&>(engine_).world();
  if (name.rfind(kTagPrefix, 0) == 0) return w.findWithTag(name.substr(kTagPrefix.size()));
  return w.find(name);
}

// Steps by the same fixed time that frameSeconds reports, which lets callers turn seconds into a
// number of frames.
void EngineTarget::runFrame() {
  engine_.frame(engine_.fixedFrameDelta());
}

bool EngineTarget::finished() const {
  if (quitRequested_ || engine_.world().quitRequested()) return true;
  // A negative limit means none; a limit of 0 is reached before the first frame.
  return frameLimit_ >= 0 && static_cast<long>(engine_.framesRun()) >= frameLimit_;
}

engine::SceneObject* EngineTarget::resolveUiElement(const std::string& name) const {
  engine::World& w = engine_.world();
  return name.rfind(kTagPrefix, 0) == 0 ? engine::findUiElementWithTag(w, name.substr(kTagPrefix.size()))
                                        : engine::findUiElement(w, name);
}

std::optional<glm::vec2> EngineTarget::uiCentre(const std::string& name) {
  engine::SceneObject* o = resolveUiElement(name);
  // An empty result means no such element yet; the tour polls on it until a button shows.
  if (!o) return std::nullopt;
  return engine::uiCentre(*o);
}

// The event system's own hit test, so the answer is what the finger will meet in the next frame.
std::optional<std::string> EngineTarget::tapLandsElsewhere(const std::string& name, glm::vec2 at) {
  engine::SceneObject* aimed = resolveUiElement(name);
  // A missing element gives the same empty answer as a tap that lands, so existence has to be
  // checked separately.
  if (!aimed) return std::nullopt;
  engine::SceneObject* hit = engine_.events().raycast(at);
  // Climbs from the object hit to its parents, so a tap that meets a label inside a button still
  // counts as the button.
  for (engine::SceneObject* o = hit; o; o = o->parent())
    if (o == aimed) return std::nullopt;
  // An empty string, unlike an empty optional, says the tap would hit nothing at all.
  return hit ? hit->name() : std::string();
}

// The script's finger is pointer 0, the same as the mouse or the first touch.
void EngineTarget::pointer(const std::string& phase, glm::vec2 p) {
  engine::Input& in = engine_.input();
  if (phase == "down")
    in.pointerDown(0, p.x, p.y);
  else if (phase == "move")
    in.pointerMove(0, p.x, p.y);
  else
    in.pointerUp(0, p.x, p.y);
}

void EngineTarget::axis(const std::string& name, double value) {
  engine_.input().setAxisSource(name, "script", static_cast<float>(value));
}

void EngineTarget::backKey() {
  engine_.input().backKey();
}

std::string EngineTarget::key(const std::string& name, const std::string& phase) {
  const std::optional<engine::Key> k = engine::keyFromName(name);
  if (!k) return "key: '" + name + "' is no key the game knows";
  engine::Input& in = engine_.input();
  // A phase other than "up" and "down", such as the parser's "tap", passes both tests: pressed and
  // released with no frame between.
  if (phase != "up") in.keyDown(*k);
  if (phase != "down") in.keyUp(*k);
  return {};
}

// Delivered between frames, like every call back from a host.
void EngineTarget::host(const std::string& object, const std::string& method,
                        const std::optional<std::string>& argument) {
  engine_.host().deliver(object, method, argument.value_or(""));
}

std::string EngineTarget::autopilot(bool on) {
  if (!autopilotSwitch) return "this build has no autopilot";
  return autopilotSwitch(on);
}

std::optional<std::optional<std::string>> EngineTarget::text(const std::string& name) {
  engine::SceneObject* o = resolveActive(name);
  if (!o) return std::nullopt;
  // The outer optional tells whether the object exists, the inner one whether it carries a Text
  // component.
  if (auto* t = o->getComponent<engine::Text>()) return std::optional<std::string>(t->text);
  return std::optional<std::string>{};
}

std::optional<bool> EngineTarget::active(const std::string& name) {
  engine::World& w = engine_.world();
  // Plain names use findAny rather than resolveActive, so an object that is switched off can be
  // reported as false instead of missing.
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
