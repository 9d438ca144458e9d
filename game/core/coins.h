#pragma once
// Arithmetic on stored 32-bit counts — the coin balance, stamina, the page and video counts. A sum past the
// range stops at the limit instead of overflowing: a save edited or damaged to a huge balance must not turn a
// reward into a debt. Coin sums also say so in the log.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace trawler {

// a + b, held inside the 32-bit range of the stored integers instead of wrapping round.
inline std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
  const std::int64_t sum =
      std::int64_t{a} + std::clamp<std::int64_t>(b, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

inline int addCoins(int balance, std::int64_t amount) {
  const std::int64_t sum = std::int64_t{balance} + amount;
  const std::int64_t held = saturatingAdd(balance, amount);
  if (held != sum)
    engine::log("coins: the balance stops at " + std::to_string(held) + " instead of " + std::to_string(sum));
  return static_cast<int>(held);
}

}  // namespace trawler
