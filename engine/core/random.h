#pragma once
// The one engine random generator, seeded once per process (command line or clock).
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void seed(std::uint64_t seed);
  // Integer in [min, maxExclusive); returns min when the range is empty.
  static int range(int min, int maxExclusive);
  // Real in [min, maxInclusive].
  static float range(float min, float maxInclusive);
  // Real in [0, 1].
  static float value();

 private:
  static std::mt19937_64& generator();
};

}  // namespace engine
