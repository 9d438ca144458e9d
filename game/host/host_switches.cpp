/*
 * Implements the controls whose visibility the host decides. Each class supplies its request
 * strings to HostSwitch, whose enable step sends them and then calls wireClick here. The host's
 * answer names an operation in the class's receive table, which leads to the lower-case set method
 * and on to hideIfAsked. Clicks take a separate path: two controls call the host directly, one
 * goes through the ad bridge, and the e-mail line has its button disabled.
 */
#include "game/host/host_switches.h"

#include "engine/core/operations.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/runtime/settings.h"
#include "game/host/adss.h"

namespace trawler {
namespace {

// Wires `fn` on the button of the switch's own object, once (the members that use FirstEnable).
template <class T>
void wireOwnButtonOnce(T& self, void (T::*fn)()) {
  // The listener stays on the button between enables, so wiring again at the next enable would add
  // a second one and a single click would run fn twice. The flag drops before the button lookup,
  // so an object without a button is not searched again either.
  if (!self.FirstEnable) return;
  self.FirstEnable = false;
  engine::Button* b = self.object().template getComponent<engine::Button>();
  if (!b) return;
  engine::Ref<T> ref(self);
  // The Ref is tested at click time, not at wiring time, so a click that comes when it is empty
  // does nothing.
  b->onClick.addListener([ref, fn] {
    if (ref) (ref.get()->*fn)();
  });
}

}  // namespace

// --- PolicyManager ----------------------------------------------------------------------------------------

void PolicyManager::SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod,
                              const std::string& testValue) {
  // Makes the same four-string call as onEnable, but with the object, callback and value chosen by
  // the caller.
  ShowAD("SetPolicy", PolicyManagerName, SetMethod, testValue);
}

void PolicyManager::setPolicy(const std::string& value) {
  hideIfAsked(value);
}

void PolicyManager::Policy() {
  ShowAD("Policy");
}

void PolicyManager::wireClick() {
  // Works on the assigned button, which may sit on another object. When it is unset nothing is
  // wired, though the visibility request has already gone out.
  engine::Button* b = button.get();
  if (!b) return;
  b->onClick.removeAllListeners();
  engine::Ref<PolicyManager> self(this);
  b->onClick.addListener([self] {
    if (self) self->Policy();
  });
}

bool PolicyManager::receive(std::string_view operation, const engine::Value& argument) {
  static const engine::Operations<PolicyManager> ops{
      {"setPolicy", &PolicyManager::setPolicy},
      {"Policy", &PolicyManager::Policy},
  };
  // The class's own table is tried first. Component::receive sees the operation only when that
  // call returns false.
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

// --- EmailManager -----------------------------------------------------------------------------------------

void EmailManager::SetEmail(const std::string& EmailManagerName, const std::string& SetMethod,
                            const std::string& testValue) {
  ShowAD("SetEmail", EmailManagerName, SetMethod, testValue);
}

void EmailManager::setEmail(const std::string& value) {
  // Returning here keeps the "-1" answer from being written into the label as if it were a number.
  if (hideIfAsked(value)) return;
  const engine::Settings* settings = world().services().settings;
  // Without a settings service the suffix comes from a default-constructed SettingsValues, so the
  // address still ends in the built-in default.
  const std::string suffix = settings ? settings->values.mailSuffix : engine::SettingsValues{}.mailSuffix;
  if (engine::Text* line = EmailNum.get()) line->text = "客服邮箱：" + value + suffix;
}

void EmailManager::Reset() {
  // A label that is already assigned is kept; the search only fills an empty reference.
  if (!EmailNum) EmailNum = object().getComponentInChildren<engine::Text>(true);
  HostSwitch::Reset();
}

void EmailManager::wireClick() {
  if (engine::Button* b = object().getComponent<engine::Button>()) b->setEnabled(false);
}

bool EmailManager::receive(std::string_view operation, const engine::Value& argument) {
  static const engine::Operations<EmailManager> ops{{"setEmail", &EmailManager::setEmail}};
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

// --- HWZhuXiao --------------------------------------------------------------------------------------------

void HWZhuXiao::SetZhuXiao(const std::string& objectName, const std::string& SetMethod,
                           const std::string& testValue) {
  ShowAD("SetZhuXiao", objectName, SetMethod, testValue);
}

void HWZhuXiao::setZhuXiao(const std::string& value) {
  hideIfAsked(value);
}

void HWZhuXiao::ZhuXiao() {
  // Goes through the ad bridge rather than this class's own ShowAD, so with no bridge in the world
  // a click has no effect.
  if (ADSS* bridge = ADSS::Ins(world())) bridge->CleanPackageData();
}

void HWZhuXiao::wireClick() {
  wireOwnButtonOnce(*this, &HWZhuXiao::ZhuXiao);
}

bool HWZhuXiao::receive(std::string_view operation, const engine::Value& argument) {
  static const engine::Operations<HWZhuXiao> ops{
      {"setZhuXiao", &HWZhuXiao::setZhuXiao},
      {"ZhuXiao", &HWZhuXiao::ZhuXiao},
  };
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

// --- MoreGameManager --------------------------------------------------------------------------------------

void MoreGameManager::SetMoreGame(const std::string& objectName, const std::string& SetMethod,
                                  const std::string& testValue) {
  ShowAD("SetMoreGame", objectName, SetMethod, testValue);
}

void MoreGameManager::setMoreGame(const std::string& value) {
  hideIfAsked(value);
}

void MoreGameManager::MoreGame() {
  ShowAD("MoreGame");
}

void MoreGameManager::wireClick() {
  wireOwnButtonOnce(*this, &MoreGameManager::MoreGame);
}

bool MoreGameManager::receive(std::string_view operation, const engine::Value& argument) {
  static const engine::Operations<MoreGameManager> ops{
      {"setMoreGame", &MoreGameManager::setMoreGame},
      {"MoreGame", &MoreGameManager::MoreGame},
  };
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

}  // namespace trawler
