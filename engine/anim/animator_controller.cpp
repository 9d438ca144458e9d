/*
 * Builds a controller from names and resolves it into indices an animator can use without string
 * lookups. compile() works in a fixed order: parameters, then states, then the entry state and
 * transitions, which refer to the first two by position. The first fault throws, so a caller gets
 * either a complete result or none. findParameter() and findState() serve the checks here, and
 * animators go on using findParameter() to turn names into indices.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
[[noreturn]] void fail(const std::string& what) {
  throw std::invalid_argument("animator controller: " + what);
}

bool fits(ParameterType type, ConditionMode mode) {
  switch (type) {
    case ParameterType::Bool:
      return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case ParameterType::Trigger:
      return mode == ConditionMode::If;
    case ParameterType::Float:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case ParameterType::Int:
      return mode != ConditionMode::If && mode != ConditionMode::IfNot;
  }
  return false;
}
}  // namespace

AnimatorController& AnimatorController::addParameter(std::string name, ParameterType type,
                                                     float defaultValue) {
  parameters.push_back({std::move(name), type, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::addState(std::string name, AnimationClipPtr clip, float speed,
                                                 bool loop) {
  states.push_back({std::move(name), std::move(clip), speed, loop});
  return *this;
}

// The reference lets the caller add conditions or an exit time, and compile() refuses a transition
// left with neither. It points into the vector, so finish with it before adding another
// transition, which may move the elements.
AnimatorTransition& AnimatorController::addTransition(std::string from, std::string to, float duration) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.duration = duration;
  transitions.push_back(std::move(t));
  return transitions.back();
}

int CompiledController::findParameter(std::string_view name) const {
  // Animators set parameters by name every frame (a shark's "isSwim1"); a few names compare faster than a
  // walk down the map. Names are unique, so both find the same one.
  if (parameters.size() <= 8) {
    for (std::size_t i = 0; i < parameters.size(); ++i)
      if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
  }
  // The map's std::less<> comparison takes a string_view as it is, so no temporary string is
  // built.
  auto it = parameterIndex.find(name);
  return it == parameterIndex.end() ? -1 : it->second;
}

int CompiledController::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Reads the input and fills a separate object, so a throw leaves the caller's controller as it
// was.
std::shared_ptr<const CompiledController> compile(const AnimatorController& c) {
  auto out = std::make_shared<CompiledController>();
  if (c.states.empty()) fail("it has no state");
  for (const AnimatorParameter& p : c.parameters) {
    if (p.name.empty()) fail("a parameter has no name");
    if (!std::isfinite(p.defaultValue)) fail("parameter '" + p.name + "' has a default that is not finite");
    // The index is the list's size before the push below: the first parameter gets 0, the second
    // 1. This keeps the map and the list in agreement, as findParameter() needs. emplace reports
    // false for a name already there.
    if (!out->parameterIndex.emplace(p.name, static_cast<int>(out->parameters.size())).second)
      fail("parameter '" + p.name + "' is declared twice");
    out->parameters.push_back(p);
  }
  for (const AnimatorState& s : c.states) {
    if (s.name.empty()) fail("a state has no name");
    // Looks only among the states accepted so far, so the second of two equal names is the one
    // refused.
    if (out->findState(s.name) >= 0) fail("state '" + s.name + "' is declared twice");
    if (!std::isfinite(s.speed)) fail("state '" + s.name + "' has a speed that is not finite");
    out->states.push_back(s);
  }
  // An empty name leaves entry at its default 0, which is a valid index because a controller
  // without states was refused above.
  if (!c.entryState.empty()) {
    out->entry = out->findState(c.entryState);
    if (out->entry < 0) fail("the entry state '" + c.entryState + "' is not a state");
  }
  for (const AnimatorTransition& t : c.transitions) {
    const std::string label =
        "transition '" + (t.from.empty() ? std::string("any state") : t.from) + "' -> '" + t.to + "'";
    CompiledController::Transition ct;
    ct.from = t.from.empty() ? -1 : out->findState(t.from);
    ct.to = out->findState(t.to);
    // findState() also gives -1 for an unknown name, the same value that means any state, so the
    // two are told apart by whether a name was given.
    if (!t.from.empty() && ct.from < 0) fail(label + " starts at an unknown state");
    if (ct.to < 0) fail(label + " leads to an unknown state");
    // NaN passes a plain comparison with 0, so finiteness is tested first.
    if (!std::isfinite(t.duration) || t.duration < 0.0f) fail(label + " needs a duration >= 0");
    if (t.exitTime && (!std::isfinite(*t.exitTime) || *t.exitTime < 0.0f))
      fail(label + " needs an exit time >= 0");
    if (t.conditions.empty() && !t.exitTime) fail(label + " has neither a condition nor an exit time");
    for (const TransitionCondition& cond : t.conditions) {
      const int p = out->findParameter(cond.parameter);
      if (p < 0) fail(label + " tests the unknown parameter '" + cond.parameter + "'");
      if (!fits(out->parameters[static_cast<std::size_t>(p)].type, cond.mode))
        fail(label + " tests parameter '" + cond.parameter + "' in a way its type does not allow");
      ct.conditions.push_back({p, cond.mode, cond.threshold});
    }
    ct.duration = t.duration;
    ct.exitTime = t.exitTime;
    out->transitions.push_back(std::move(ct));
  }
  return out;
}

}  // namespace engine
