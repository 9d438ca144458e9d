/*
 * Drives the consent screens by scene loads: a delayed message opens the policy scene from the
 * first screen, and the agree button moves on to the menu.
 */
#include "game/host/vivo_start.h"

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"

namespace trawler {

bool VivoStart::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<VivoStart> ops{
      {"OpenPolicy", &VivoStart::OpenPolicy}, {"Agree", &VivoStart::Agree}, {"Refuse", &VivoStart::Refuse}};
  return ops.call(*this, op, v);
}

void VivoStart::onStart() {
  if (m_index == 0) callLater("OpenPolicy", kPolicyDelay);
}

void VivoStart::OpenPolicy() {
  world().loadScene("Policy");
}

void VivoStart::Agree() {
  // Logged first, because the next line switches the log off.
  engine::log("Agree: loading the main menu (build index 2)");
  engine::Log::setEnabled(false);
  world().loadScene(kMenuBuildIndex);
}

void VivoStart::Refuse() {}

}  // namespace trawler
