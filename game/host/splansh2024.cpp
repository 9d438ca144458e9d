/*
 * Shows the privacy notice once per session: the first start sets a session flag and schedules
 * policyShow by name, while a later start finds the flag set and deactivates the panel.
 */
#include "game/host/splansh2024.h"

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/scene_object.h"
#include "game/core/my_helper.h"

namespace trawler {

namespace {
struct SplashSession {
  bool isNoFirst = false;
};
}  // namespace

bool& Splansh2024::isNoFirst(engine::World& w) {
  return w.session<SplashSession>().isNoFirst;
}

bool Splansh2024::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<Splansh2024> ops{{"policyShow", &Splansh2024::policyShow}};
  return ops.call(*this, op, v);
}

void Splansh2024::onStart() {
  engine::Log::setEnabled(false);
  if (isNoFirst(world())) {
    object().setActive(false);
    return;
  }
  // Set before the delay and not in policyShow, so a second panel that starts while the notice is
  // pending hides itself.
  isNoFirst(world()) = true;
  engine::log("!isNoFirst");
  callLater("policyShow", kNoticeDelay);
}

void Splansh2024::policyShow() {
  engine::log("policyShow");
  if (engine::Transform* notice = MyHelper::FindChild(&transform(), kNoticeName))
    notice->object().setActive(true);
}

}  // namespace trawler
