#pragma once
// The four host-driven switches, each on a control of the menus, on an object named after the component:
// the privacy-policy button, the support e-mail line, the account-deletion button and the more-games button.
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/host/host_switch.h"

namespace trawler {

class PolicyManager : public engine::ComponentOf<PolicyManager, HostSwitch> {
 public:
  engine::Ref<engine::Button> button;  // opens the policy

  using HostSwitch::ShowAD;
  void SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod,
                 const std::string& testValue);
  void setPolicy(const std::string& value);
  void Policy();  // host "Policy"

  bool receive(std::string_view operation, const engine::Value& argument) override;

 protected:
  std::string_view requestMethod() const override { return "SetPolicy"; }
  std::string_view callbackName() const override { return "setPolicy"; }
  std::string_view readyMessage() const override { return "隐私政策检测器已就绪"; }
  // At every enable: the runtime listeners go, then one Policy() is added, so a click opens it once.
  void wireClick() override;
};

class EmailManager : public engine::ComponentOf<EmailManager, HostSwitch> {
 public:
  engine::Ref<engine::Text> EmailNum;  // the line that shows the support address

  void SetEmail(const std::string& EmailManagerName, const std::string& SetMethod,
                const std::string& testValue);
  // "-1" hides the line; any other value is the number shown before the mail suffix (a setting).
  void setEmail(const std::string& value);
  // Also takes the first text label on its own object or below it when EmailNum is unset.
  void Reset() override;

  bool receive(std::string_view operation, const engine::Value& argument) override;

 protected:
  std::string_view requestMethod() const override { return "SetEmail"; }
  std::string_view callbackName() const override { return "setEmail"; }
  std::string_view readyMessage() const override { return "邮箱检测器已就绪"; }
  // The line is no button: a button on its own object is disabled at every enable.
  void wireClick() override;
};

class HWZhuXiao : public engine::ComponentOf<HWZhuXiao, HostSwitch> {
 public:
  using HostSwitch::ShowAD;
  void SetZhuXiao(const std::string& objectName, const std::string& SetMethod, const std::string& testValue);
  void setZhuXiao(const std::string& value);
  void ZhuXiao();  // the ad bridge's CleanPackageData: host "CleanPackageData"

  bool receive(std::string_view operation, const engine::Value& argument) override;

 protected:
  std::string_view requestMethod() const override { return "SetZhuXiao"; }
  std::string_view callbackName() const override { return "setZhuXiao"; }
  std::string_view readyMessage() const override { return "HWZhuXiao已就绪"; }
  // Wires its own object's button at the first enable only.
  void wireClick() override;
};

class MoreGameManager : public engine::ComponentOf<MoreGameManager, HostSwitch> {
 public:
  using HostSwitch::ShowAD;
  void SetMoreGame(const std::string& objectName, const std::string& SetMethod, const std::string& testValue);
  void setMoreGame(const std::string& value);
  void MoreGame();  // host "MoreGame"

  bool receive(std::string_view operation, const engine::Value& argument) override;

 protected:
  std::string_view requestMethod() const override { return "SetMoreGame"; }
  std::string_view callbackName() const override { return "setMoreGame"; }
  std::string_view readyMessage() const override { return "更多精彩检测器已就绪"; }
  // Wires its own object's button at the first enable only.
  void wireClick() override;
};

}  // namespace trawler
