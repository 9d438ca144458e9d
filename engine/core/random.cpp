#include "engine/core/random.h"

namespace engine {

std::mt19937_64& Random::generator() {
  static std::mt19937_64 gen(0x7a11e5);
  return gen;
}

void Random::seed(std::uint64_t s) {
  generator().seed(s);
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(generator());
}

float Random::range(float min, float maxInclusive) {
  if (maxInclusive <= min) return min;
  // Draw in [0,1] inclusive so the upper bound can occur, as the game's ranges promise.
  double u = static_cast<double>(generator()() >> 11) * (1.0 / 9007199254740991.0);
  return static_cast<float>(min + (maxInclusive - min) * u);
}

float Random::value() {
  return range(0.0f, 1.0f);
}

}  // namespace engine
