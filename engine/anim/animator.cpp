/*
 * Each update() advances the current state's clock and any cross-fade, may take one transition,
 * then hands one or two weighted clips to the mixer. Parameters of all types live as floats in
 * values_, in the order of the controller's parameter list, so the indices resolved by compile()
 * address them directly. Setters go through parameterFor() to store(), whose change count lets
 * update() skip a search that cannot succeed. A controller has to be set before parameters, since
 * setting one clears the values.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {
const char* typeWord(ParameterType t) {
  switch (t) {
    case ParameterType::Float:
      return "a float";
    case ParameterType::Int:
      return "an int";
    case ParameterType::Bool:
      return "a bool";
    case ParameterType::Trigger:
      return "a trigger";
  }
  return "?";
}

// Counts up before returning, so the first stamp is 1 and the 0 in a fresh ParameterSlot never
// matches an animator.
std::uint64_t nextStamp() {
  static std::uint64_t last = 0;
  return ++last;
}
}  // namespace

Animator::Animator() : stamp_(nextStamp()) {}

// The new stamp makes a slot found in the source look its parameter up again here. The fade,
// mixer, reported names and system link are not carried over.
Animator::Animator(const Animator& o)
    : ComponentOf<Animator>(o),
      controller_(o.controller_),
      stamp_(nextStamp()),
      values_(o.values_),
      speed_(o.speed_) {
  if (controller_) current_ = controller_->entry;
}

Animator::~Animator() {
  // Detaches before the members go, so the system is not left holding a destroyed animator.
  if (system_) system_->detach(*this);
}

void Animator::setController(const AnimatorController& controller) {
  // compile() throws before anything here changes, so a faulty controller leaves the present one
  // running.
  setController(compile(controller));
}

void Animator::setController(std::shared_ptr<const CompiledController> controller) {
  controller_ = std::move(controller);
  stamp_ = nextStamp();
  values_.clear();
  current_ = next_ = -1;
  // The defaults below are pushed straight into values_, past store(), so revision_ does not move.
  // Without this reset, an animator quiet in state 0 at count 7 would enter state 0 of the new
  // controller still at count 7 and skip its search.
  quietState_ = -1;
  time_ = nextTime_ = fadeElapsed_ = fadeDuration_ = 0.0f;
  mixer_.reset();
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
  current_ = controller_->entry;
}

bool Animator::hasParameter(std::string_view name) const {
  return controller_ && controller_->findParameter(name) >= 0;
}

void Animator::report(std::string_view name, const std::string& message) const {
  if (!reported_) reported_ = std::make_unique<std::vector<std::string>>();
  // Only the name is compared, so a missing parameter and a wrongly typed one share a single
  // report, and a name stays reported after the controller changes.
  if (std::find(reported_->begin(), reported_->end(), name) != reported_->end()) return;
  reported_->emplace_back(name);
  log("animator on '" + object().name() + "': " + message);
}

// Gives the index into values_, or -1 for no controller, an unknown name or another type. The
// getters pass false for reportMissing and so stay silent.
int Animator::parameterFor(std::string_view name, ParameterType type, bool reportMissing) const {
  const int i = controller_ ? controller_->findParameter(name) : -1;
  if (i < 0) {
    if (reportMissing) report(name, "no parameter '" + std::string(name) + "'");
    return -1;
  }
  const ParameterType actual = controller_->parameters[static_cast<std::size_t>(i)].type;
  if (actual != type) {
    if (reportMissing)
      report(name,
             "parameter '" + std::string(name) + "' is " + typeWord(actual) + ", not " + typeWord(type));
    return -1;
  }
  return i;
}

void Animator::setBool(std::string_view name, bool value) {
  if (int i = parameterFor(name, ParameterType::Bool, true); i >= 0) store(i, value);
}
void Animator::findAndSetBool(ParameterSlot& slot, std::string_view name, bool value) {
  // A failed lookup is kept too, as index -1 under the current stamp, so later calls neither
  // search nor log. The slot does not remember the name, so each slot must be used with one name.
  if (slot.stamp != stamp_) slot = {stamp_, parameterFor(name, ParameterType::Bool, true)};
  if (slot.index >= 0) store(slot.index, value);
}
bool Animator::getBool(std::string_view name) const {
  const int i = parameterFor(name, ParameterType::Bool, false);
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}
void Animator::setFloat(std::string_view name, float value) {
  if (int i = parameterFor(name, ParameterType::Float, true); i >= 0) store(i, value);
}
float Animator::getFloat(std::string_view name) const {
  const int i = parameterFor(name, ParameterType::Float, false);
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
  if (int i = parameterFor(name, ParameterType::Int, true); i >= 0) store(i, static_cast<float>(value));
}
int Animator::getInteger(std::string_view name) const {
  const int i = parameterFor(name, ParameterType::Int, false);
  return i >= 0 ? static_cast<int>(values_[static_cast<std::size_t>(i)]) : 0;
}
void Animator::setTrigger(std::string_view name) {
  // Setting a trigger that is already set changes nothing: two calls before a transition fires
  // count as one.
  if (int i = parameterFor(name, ParameterType::Trigger, true); i >= 0) store(i, 1.0f);
}
void Animator::resetTrigger(std::string_view name) {
  if (int i = parameterFor(name, ParameterType::Trigger, true); i >= 0) store(i, 0.0f);
}

std::string_view Animator::currentState() const {
  // The view points into the controller's own string, so it must not be kept past a change of
  // controller.
  return controller_ && current_ >= 0
             ? std::string_view(controller_->states[static_cast<std::size_t>(current_)].name)
             : std::string_view{};
}

std::string_view Animator::nextState() const {
  return controller_ && next_ >= 0
             ? std::string_view(controller_->states[static_cast<std::size_t>(next_)].name)
             : std::string_view{};
}

bool Animator::holds(const CompiledController::Transition& t) const {
  if (t.exitTime) {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(current_)];
    const float length = s.clip ? s.clip->length() : 0.0f;
    // time_ is not wrapped, so it counts repeated plays: with a 2 s clip and an exit time of 1.5,
    // this holds back until 3 s. With no clip or a zero length the exit time counts as reached.
    if (length > 0.0f && time_ / length < *t.exitTime) return false;
  }
  for (const CompiledController::Condition& c : t.conditions) {
    const float v = values_[static_cast<std::size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0.0f;
        break;
      case ConditionMode::IfNot:
        ok = v == 0.0f;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        // The threshold is rounded to the nearest whole number, so 2.6 compares as 3.
        ok = static_cast<long>(v) == std::lround(c.threshold);
        break;
      case ConditionMode::NotEqual:
        ok = static_cast<long>(v) != std::lround(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

const CompiledController::Transition* Animator::transitionToTake(bool& timed) const {
  // Any-state transitions come first, in the controller's order. Those leading to the current
  // state are passed over, or a condition that stays true would restart it again and again.
  for (const auto& t : controller_->transitions)
    if (t.from < 0 && t.to != current_) {
      // Noted before the test, because a transition still waiting on its exit time may hold later
      // with no parameter changed.
      timed = timed || t.exitTime.has_value();
      if (holds(t)) return &t;
    }
  for (const auto& t : controller_->transitions)
    if (t.from == current_) {
      timed = timed || t.exitTime.has_value();
      if (holds(t)) return &t;
    }
  return nullptr;
}

void Animator::fire(const CompiledController::Transition& t) {
  // Clears just the triggers this transition tests; others stay set for later. Going through
  // store() counts the change, so the next search is not skipped on old values.
  for (const CompiledController::Condition& c : t.conditions)
    if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type == ParameterType::Trigger)
      store(c.parameter, 0.0f);
  if (t.duration <= 0.0f) {
    current_ = t.to;
    time_ = 0.0f;
    return;
  }
  // current_ stays in place and keeps playing under the fade until update() moves next_ into it.
  next_ = t.to;
  nextTime_ = 0.0f;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = t.duration;
}

// Wraps a copy of the time for sampling; the running clock stays unwrapped because holds()
// measures exit times with it.
float Animator::sampleTime(int state, float time) const {
  const AnimatorState& s = controller_->states[static_cast<std::size_t>(state)];
  const float length = s.clip ? s.clip->length() : 0.0f;
  return wrapClipTime(time, length, s.loop ? ClipWrap::Loop : ClipWrap::ClampForever).time;
}

void Animator::update(float dt) {
  if (!isActiveAndEnabled() || !controller_ || current_ < 0) return;
  // The animator's speed scales the fades as well: at speed 2 a 0.25 s cross-fade takes 0.125 s of
  // game time. A state's own speed scales just its clip's clock.
  const float step = dt * speed_;
  const auto& states = controller_->states;
  time_ += step * states[static_cast<std::size_t>(current_)].speed;
  if (next_ >= 0) {
    nextTime_ += step * states[static_cast<std::size_t>(next_)].speed;
    fadeElapsed_ += step;
    if (fadeElapsed_ >= fadeDuration_) {
      current_ = next_;
      // The incoming clip keeps the time it reached during the fade, so it does not jump back to
      // its start.
      time_ = nextTime_;
      next_ = -1;
    }
  }
  // One transition at most per step; a cross-fade runs to its end before the next is considered. Without an
  // exit time a transition's conditions read only the parameters, so while neither they nor the state moved
  // on since no transition held, none holds now.
  if (next_ < 0 && !(current_ == quietState_ && revision_ == quietRevision_)) {
    bool timed = false;
    if (const CompiledController::Transition* taken = transitionToTake(timed)) {
      fire(*taken);
    } else if (!timed) {
      // Recorded only when no exit time was involved, since the passing of time alone could then
      // not make a transition hold.
      quietState_ = current_;
      quietRevision_ = revision_;
    }
  }

  const UnseenTest* unseen = system_ ? system_->unseenTest() : nullptr;
  const AnimationClip* currentClip = states[static_cast<std::size_t>(current_)].clip.get();
  const AnimationClip* nextClip = next_ >= 0 ? states[static_cast<std::size_t>(next_)].clip.get() : nullptr;
  const std::uint64_t version = unseen ? world().componentSetVersion() : 0;
  // By now the clocks and transitions have moved on, so leaving here skips just the pose work and
  // the state machine stays in step.
  if (mixer_.writesNothing(unseen, version, currentClip, nextClip)) return;
  // fadeDuration_ is above 0 here, as fire() switches at once for a duration of 0. At 0.1 s into a
  // 0.25 s fade this gives 0.4, so the clips weigh 0.6 and 0.4.
  const float fade = next_ >= 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 0.0f;
  mixer_.begin();
  if (const AnimationClipPtr& clip = states[static_cast<std::size_t>(current_)].clip)
    mixer_.add(transform(), *clip, sampleTime(current_, time_), 1.0f - fade);
  if (next_ >= 0)
    if (const AnimationClipPtr& clip = states[static_cast<std::size_t>(next_)].clip)
      mixer_.add(transform(), *clip, sampleTime(next_, nextTime_), fade);
  mixer_.apply(unseen, version);
}

void Animator::onEnable() {
  // Without an animation service in the world the animator is not attached to anything.
  if (AnimationSystem* anim = world().services().animation) anim->attach(*this);
}

void Animator::onDisable() {
  if (system_) system_->detach(*this);
}

}  // namespace engine
