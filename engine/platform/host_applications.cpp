/*
 * Stands in for the phone's host application: one host logs calls and plays back set answers, one
 * passes each call to a listener, and the factories wrap the chosen host in a bridge. A call comes
 * in from HostBridge::invoke, and answers leave through bridge.deliver, which only queues them, so
 * no call back runs inside the call that caused it.
 */
#include "engine/platform/host_applications.h"

#include "engine/core/log.h"

namespace engine {

std::string describeHostCall(const std::string& method, const std::vector<std::string>& args) {
  std::string text = method;
  if (args.empty()) return text;
  text += '(';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += args[i];
  }
  text += ')';
  return text;
}

void DevelopmentHost::call(const std::string& method, const std::vector<std::string>& args,
                           HostBridge& bridge) {
  log("host: " + describeHostCall(method, args));
  if (method == "ShowAD_JL") {
    // The video counts as watched at once; the reward arrives with the next delivery between frames.
    bridge.deliver("ADSS", "RVCallBack", "");
    return;
  }
  // The visibility requests carry (object name, callback name, test value); the answer goes to that callback.
  const std::string* answer = nullptr;
  // SetPolicy(Policy, setPolicy, -1) queues answers_.policy for operation setPolicy on object
  // Policy; the third argument is not used.
  if (method == "SetPolicy")
    answer = &answers_.policy;
  else if (method == "SetEmail")
    answer = &answers_.email;
  else if (method == "SetZhuXiao")
    answer = &answers_.accountDeletion;
  else if (method == "SetMoreGame")
    answer = &answers_.moreGames;
  // A method not listed above leaves answer null and has only been logged. The size check guards
  // args[0] and args[1], since the bridge's call without arguments passes an empty vector.
  if (answer && args.size() == 3) bridge.deliver(args[0], args[1], *answer);
}

void ScriptHost::call(const std::string& method, const std::vector<std::string>& args, HostBridge&) {
  if (listener_)
    listener_(method, args);
  else
    log("host: " + describeHostCall(method, args));
}

std::unique_ptr<HostBridge> HostBridge::none() {
  return std::make_unique<HostBridge>(std::make_unique<NoHost>());
}

std::unique_ptr<HostBridge> HostBridge::development(DevHostAnswers answers) {
  return std::make_unique<HostBridge>(std::make_unique<DevelopmentHost>(std::move(answers)));
}

std::unique_ptr<HostBridge> HostBridge::script(CallListener listener) {
  return std::make_unique<HostBridge>(std::make_unique<ScriptHost>(std::move(listener)));
}

std::unique_ptr<HostBridge> HostBridge::make(HostKind kind, DevHostAnswers answers, CallListener listener) {
  switch (kind) {
    case HostKind::Development:
      return development(std::move(answers));
    case HostKind::Script:
      return script(std::move(listener));
    case HostKind::None:
      break;
  }
  return none();
}

}  // namespace engine
