// One frame of a running level, logic and physics, drawn by the null renderer: the bench scenes with 10, 100
// and 1000 sharks, and the last level (its HUD, radar, traffic and sharks) as the game ships it. The figure is
// the mean over the frames of the first minute of play after the first second: a fixed number of iterations,
// since later frames cost more than early ones (the sharks gather).
#include <benchmark/benchmark.h>

#include "bench/bench_engine.h"

namespace {

constexpr int kWarmUp = 60;
constexpr int kMinute = 3600;

void runFrames(benchmark::State& state, const std::string& scene) {
  bench::ScenePlay play(scene, kWarmUp, kMinute);
  if (!play.ok()) return state.SkipWithError("the scene is not registered");
  for (auto _ : state) {
    play.keepPlaying(state);
    play.frame();
  }
  state.counters["objects"] = static_cast<double>(play.engine().world().objects().size());
}

void BM_BenchWaterFrame(benchmark::State& state) {
  const int sharks = static_cast<int>(state.range(0));
  runFrames(state, trawler::benchSceneName(sharks));
  state.counters["sharks"] = sharks;
}
BENCHMARK(BM_BenchWaterFrame)->Arg(10)->Arg(100)->Arg(1000)->Iterations(kMinute - kWarmUp)->Unit(benchmark::kMicrosecond);

void BM_LastLevelFrame(benchmark::State& state) { runFrames(state, trawler::levelSceneName(trawler::kLevelCount)); }
BENCHMARK(BM_LastLevelFrame)->Iterations(kMinute - kWarmUp)->Unit(benchmark::kMicrosecond);

}  // namespace
