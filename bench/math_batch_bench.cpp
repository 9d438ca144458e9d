// A crowd's turns: look rotations and interpolations one at a time against four at a time (the same bits).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/math/batch.h"
#include "engine/math/math.h"

namespace {

// A frame of a bench scene's crowd: directions toward the origin, headings near them, small factors, half of
// them zero (a shark with a negative turn rate holds its heading).
struct Crowd {
  std::vector<glm::vec3> toward, ahead;
  std::vector<glm::quat> from, look, out, unit;
  std::vector<float> factor;
  explicit Crowd(std::size_t n) {
    std::mt19937 g(20240611);
    std::uniform_real_distribution<float> place(-50.0f, 50.0f), turn(-1.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
      toward.emplace_back(place(g), 0.0f, place(g));
      from.push_back(engine::math::lookRotation(toward.back() + glm::vec3(place(g) * 0.2f, 0.0f, 0.0f)));
      factor.push_back(engine::math::clamp01(turn(g) / 60.0f));
    }
    look.resize(n);
    engine::math::lookRotations(toward.data(), glm::vec3(0.0f, 1.0f, 0.0f), look.data(), n);
    out.resize(n);
    unit.resize(n);
    ahead.resize(n);
  }
  std::size_t size() const { return out.size(); }
};

template <class Step>
void over(benchmark::State& state, Step step) {
  Crowd c(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    step(c);
    benchmark::DoNotOptimize(c.out.data());
    benchmark::DoNotOptimize(c.ahead.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// A whole turn as the crowd works it out: the look rotation, the interpolation, the stored rotation's
// heading.
void TurnsOneAtATime(benchmark::State& state) {
  over(state, [](Crowd& c) {
    for (std::size_t i = 0; i < c.size(); ++i) {
      c.out[i] = engine::math::slerp(c.from[i], engine::math::lookRotation(c.toward[i], kUp), c.factor[i]);
      c.ahead[i] = glm::normalize(c.out[i]) * glm::vec3(0.0f, 0.0f, 1.0f);
    }
  });
}
void TurnsFourAtATime(benchmark::State& state) {
  over(state, [](Crowd& c) {
    engine::math::lookRotations(c.toward.data(), kUp, c.out.data(), c.size());
    engine::math::slerps(c.from.data(), c.out.data(), c.factor.data(), c.out.data(), c.size());
    engine::math::unitsAndForwards(c.out.data(), c.unit.data(), c.ahead.data(), c.size());
  });
}
BENCHMARK(TurnsOneAtATime)->Arg(100)->Arg(1000);
BENCHMARK(TurnsFourAtATime)->Arg(100)->Arg(1000);

void LookRotationsOneAtATime(benchmark::State& state) {
  over(state, [](Crowd& c) {
    for (std::size_t i = 0; i < c.size(); ++i) c.out[i] = engine::math::lookRotation(c.toward[i], kUp);
  });
}
void LookRotationsFourAtATime(benchmark::State& state) {
  over(state, [](Crowd& c) { engine::math::lookRotations(c.toward.data(), kUp, c.out.data(), c.size()); });
}
void SlerpsOneAtATime(benchmark::State& state) {
  over(state, [](Crowd& c) {
    for (std::size_t i = 0; i < c.size(); ++i)
      c.out[i] = engine::math::slerp(c.from[i], c.look[i], c.factor[i]);
  });
}
void SlerpsFourAtATime(benchmark::State& state) {
  over(state, [](Crowd& c) {
    engine::math::slerps(c.from.data(), c.look.data(), c.factor.data(), c.out.data(), c.size());
  });
}
BENCHMARK(LookRotationsOneAtATime)->Arg(1000);
BENCHMARK(LookRotationsFourAtATime)->Arg(1000);
BENCHMARK(SlerpsOneAtATime)->Arg(1000);
BENCHMARK(SlerpsFourAtATime)->Arg(1000);

}  // namespace
