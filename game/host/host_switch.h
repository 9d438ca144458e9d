#pragma once
// What the four host-driven switches share. Each time such a control is enabled it asks the host whether to
// show it, naming its own scene object and a callback; the host answers by calling that callback on the
// object, and "-1" hides the control. Nothing in the game shows a hidden control again.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace trawler {

class HostSwitch : public engine::Component {
 public:
  std::string TestValue = "-1";  // the third argument of the visibility request
  bool FirstEnable = true;       // the first enable is still to come (the members that wire once use it)

  // The host call with three strings (object name, method name, value); every failure is ignored.
  void ShowAD(const std::string& ADName, const std::string& objectName, const std::string& methodName,
              const std::string& value);

  // What the scene editor does when the component is added or reset: logs the ready message (and lets a
  // member pick its defaults).
  virtual void Reset();

 protected:
  // The host call with no arguments; every failure is ignored. Public on the members that have it.
  void ShowAD(const std::string& ADName);

  // "SetPolicy", "setPolicy", "隐私政策检测器已就绪" and so on.
  virtual std::string_view requestMethod() const = 0;
  virtual std::string_view callbackName() const = 0;
  virtual std::string_view readyMessage() const = 0;
  // The member's click wiring, after the request of each enable.
  virtual void wireClick() {}

  // The visibility request, then the member's wiring.
  void onEnable() override;
  // The host's answer: "-1" logs "隐藏" with the object's name and hides the object. True when hidden.
  bool hideIfAsked(const std::string& value);
};

}  // namespace trawler
