/*
 * Runs the exchange the switches share: enabling sends the request built from the subclass's
 * strings, then calls the subclass's click wiring, and the host's later answer is judged by
 * hideIfAsked.
 */
#include "game/host/host_switch.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/host_bridge.h"

namespace trawler {

void HostSwitch::ShowAD(const std::string& ADName) {
  // No host at all is one more failure to ignore; the bridge swallows the rest.
  if (engine::HostBridge* host = world().services().host) host->call(ADName);
}

void HostSwitch::ShowAD(const std::string& ADName, const std::string& objectName,
                        const std::string& methodName, const std::string& value) {
  if (engine::HostBridge* host = world().services().host) host->call(ADName, objectName, methodName, value);
}

void HostSwitch::Reset() {
  engine::log(std::string(readyMessage()));
}

void HostSwitch::onEnable() {
  ShowAD(std::string(requestMethod()), object().name(), std::string(callbackName()), TestValue);
  wireClick();
}

bool HostSwitch::hideIfAsked(const std::string& value) {
  // Only the exact text "-1" hides. An empty string or "0" returns false and leaves the control as
  // it is, so the caller can go on to use the value.
  if (value != "-1") return false;
  engine::log("隐藏" + object().name());
  object().setActive(false);
  return true;
}

}  // namespace trawler
