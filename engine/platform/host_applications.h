#pragma once
// The three hosts the bridge can stand on (see HostKind).
#include <string>
#include <vector>

#include "engine/platform/host_bridge.h"

namespace engine {

class NoHost : public HostApplication {
 public:
  void call(const std::string&, const std::vector<std::string>&, HostBridge&) override {}
};

// The desktop game's stand-in for the phone's host application: enough to play every feature.
class DevelopmentHost : public HostApplication {
 public:
  explicit DevelopmentHost(DevHostAnswers answers) : answers_(std::move(answers)) {}
  void call(const std::string& method, const std::vector<std::string>& args, HostBridge& bridge) override;

 private:
  DevHostAnswers answers_;
};

// Headless runs: the script sees each call in the trace and answers with its own `host` lines.
class ScriptHost : public HostApplication {
 public:
  explicit ScriptHost(HostBridge::CallListener listener) : listener_(std::move(listener)) {}
  void call(const std::string& method, const std::vector<std::string>& args, HostBridge& bridge) override;

 private:
  HostBridge::CallListener listener_;
};

// "ShowAD_JL" or "SetPolicy(Policy, setPolicy, -1)", for log lines.
std::string describeHostCall(const std::string& method, const std::vector<std::string>& args);

}  // namespace engine
