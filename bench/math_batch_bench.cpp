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
  std::vector<glm::vec3> toward;
  std::vector<glm::quat> from, out;
  std::vector<glm::vec3> ahead;
  std::vector<float> factor;
  explicit Crowd(std::size_t n) {
    std::mt19937 g(20240611);
    std::uniform_real_distribution<float> place(-50.0f, 50.0f), turn(-1.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
      toward.emplace_back(place(g), 0.0f, place(g));
      from.push_back(engine::math::lookRotation(toward.back() + glm::vec3(place(g) * 0.2f, 0.0f, 0.0f)));
      factor.push_back(engine::math::clamp01(turn(g) / 60.0f));
    }
    out.resize(n);
    ahead.resize(n);
  }
};

void TurnsOneAtATime(benchmark::State& state) {
  Crowd c(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    for (std::size_t i = 0; i < c.out.size(); ++i) {
      c.out[i] = engine::math::slerp(c.from[i], engine::math::lookRotation(c.toward[i]), c.factor[i]);
      const glm::quat unit = glm::normalize(c.out[i]);
      c.ahead[i] = unit * glm::vec3(0.0f, 0.0f, 1.0f);
    }
    benchmark::DoNotOptimize(c.ahead.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TurnsOneAtATime)->Arg(100)->Arg(1000);

void TurnsFourAtATime(benchmark::State& state) {
  Crowd c(static_cast<std::size_t>(state.range(0)));
  std::vector<glm::quat> unit(c.out.size());
  for (auto _ : state) {
    const std::size_t n = c.out.size();
    engine::math::lookRotations(c.toward.data(), glm::vec3(0.0f, 1.0f, 0.0f), c.out.data(), n);
    engine::math::slerps(c.from.data(), c.out.data(), c.factor.data(), c.out.data(), n);
    engine::math::unitsAndForwards(c.out.data(), unit.data(), c.ahead.data(), n);
    benchmark::DoNotOptimize(c.ahead.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TurnsFourAtATime)->Arg(100)->Arg(1000);

void LookRotationsOneAtATime(benchmark::State& state) {
  Crowd c(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    for (std::size_t i = 0; i < c.out.size(); ++i) c.out[i] = engine::math::lookRotation(c.toward[i]);
    benchmark::DoNotOptimize(c.out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LookRotationsOneAtATime)->Arg(1000);

void LookRotationsFourAtATime(benchmark::State& state) {
  Crowd c(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    engine::math::lookRotations(c.toward.data(), glm::vec3(0.0f, 1.0f, 0.0f), c.out.data(), c.out.size());
    benchmark::DoNotOptimize(c.out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LookRotationsFourAtATime)->Arg(1000);

void SlerpsOneAtATime(benchmark::State& state) {
  Crowd c(static_cast<std::size_t>(state.range(0)));
  std::vector<glm::quat> look(c.out.size());
  engine::math::lookRotations(c.toward.data(), glm::vec3(0.0f, 1.0f, 0.0f), look.data(), look.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < c.out.size(); ++i)
      c.out[i] = engine::math::slerp(c.from[i], look[i], c.factor[i]);
    benchmark::DoNotOptimize(c.out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SlerpsOneAtATime)->Arg(1000);

void SlerpsFourAtATime(benchmark::State& state) {
  Crowd c(static_cast<std::size_t>(state.range(0)));
  std::vector<glm::quat> look(c.out.size());
  engine::math::lookRotations(c.toward.data(), glm::vec3(0.0f, 1.0f, 0.0f), look.data(), look.size());
  for (auto _ : state) {
    engine::math::slerps(c.from.data(), look.data(), c.factor.data(), c.out.data(), c.out.size());
    benchmark::DoNotOptimize(c.out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SlerpsFourAtATime)->Arg(1000);

}  // namespace
