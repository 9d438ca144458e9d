/*
 * Connects a component to its surroundings: identity queries go to the owning object, while
 * delayed calls and routines go to the world's scheduler with this component as their owner. Both
 * paths run through object_, so apart from setEnabled() and startRoutine(), which check it, they
 * need an attached component.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

// Only a component that once handed out a life token has one to end.
Component::~Component() {
  if (hasLife_) detail::endLife(this);
}

Transform& Component::transform() const {
  return object_->transform();
}
World& Component::world() const {
  return object_->world();
}
const std::string& Component::name() const {
  return object_->name();
}
bool Component::compareTag(std::string_view tag) const {
  return object_->compareTag(tag);
}

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  // Stored before the object check, so a detached component keeps the setting for later, and
  // before any hook runs, so hooks see the new value.
  enabled_ = on;
  if (!object_) return;
  if (on)
    world().bringToLife(*this);
  else
    world().disableHooks(*this, false);
}

bool Component::receive(std::string_view, const Value&) {
  return false;
}

void Component::callLater(std::string operation, float delaySeconds) {
  world().scheduler().callLater(*this, std::move(operation), delaySeconds);
}

bool Component::hasPendingCall(std::string_view operation) const {
  return world().scheduler().hasPendingCall(*this, operation);
}

void Component::startRoutine(Routine routine, std::string name) {
  // A routine cannot start on an inactive object, as it could never be resumed there.
  if (!object_ || !object_->activeInHierarchy() || destroyQueued_) return;
  world().scheduler().start(*this, std::move(routine), std::move(name));
}

void Component::stopRoutine(std::string_view name) {
  world().scheduler().stop(*this, name);
}
void Component::stopAllRoutines() {
  world().scheduler().stopAll(*this);
}

namespace detail {
// Starts at 1 because typeIndex() uses 0 for "none". Relaxed order is enough, as the numbers only
// have to differ.
std::uint32_t newComponentTypeIndex() {
  static std::atomic<std::uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::string shortTypeName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  // The demangler allocates with malloc; the name was copied above, and freeing null is harmless.
  std::free(demangled);
  // Drop namespaces and enclosing classes: "trawler::GameManager" -> "GameManager".
  int depth = 0;
  // Only a "::" outside brackets moves the cut, so "a::Box<b::C>" gives "Box<b::C>", not "C>".
  std::size_t cut = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char ch = name[i];
    if (ch == '<' || ch == '(') ++depth;
    if (ch == '>' || ch == ')') --depth;
    if (depth == 0 && ch == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
  }
  return name.substr(cut);
}
}  // namespace detail

}  // namespace engine
