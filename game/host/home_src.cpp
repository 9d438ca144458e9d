/*
 * Routes the button's message by operation name to the method that reads the stored level and
 * loads the scene whose name is the next number in decimal, so a stored 4 loads "5".
 */
#include "game/host/home_src.h"

#include <cstdint>
#include <string>

#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/core/pref_keys.h"

namespace trawler {

bool homeSrc::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<homeSrc> ops{{"开始游戏", &homeSrc::开始游戏}};
  return ops.call(*this, op, v);
}

void homeSrc::开始游戏() {
  // Widened first: a stored INT_MAX names "2147483648", not an overflow.
  const std::int64_t level = world().services().prefs->getInt(keys::Level);
  world().loadScene(std::to_string(level + 1));
}

}  // namespace trawler
