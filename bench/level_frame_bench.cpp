// One frame of a running level, logic and physics, drawn by the null renderer: the bench scenes with 10, 100
// and 1000 sharks, and the last level (its HUD, radar, traffic and sharks) as the game ships it; and the same
// frames with the render list built each frame, as a window's renderer builds it. The figure is
// the mean over the frames of the first minute of play after the first second: a fixed number of iterations,
// since later frames cost more than early ones (the sharks gather).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_engine.h"
#include "engine/render/renderer.h"

namespace {

constexpr int kWarmUp = 60;
constexpr int kMinute = 3600;

void runFrames(benchmark::State& state, const std::string& scene, bool buildList = false) {
  bench::ScenePlay play(scene, kWarmUp, kMinute);
  if (!play.ok()) return state.SkipWithError("the scene is not registered");
  if (buildList)
    play.engine().setRenderer(std::make_unique<engine::NullRenderer>(play.engine().world(), true));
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
BENCHMARK(BM_BenchWaterFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kMinute - kWarmUp)
    ->Unit(benchmark::kMicrosecond);

void BM_LastLevelFrame(benchmark::State& state) {
  runFrames(state, trawler::levelSceneName(trawler::kLevelCount));
}
BENCHMARK(BM_LastLevelFrame)->Iterations(kMinute - kWarmUp)->Unit(benchmark::kMicrosecond);

void BM_BenchWaterFrameWithRenderList(benchmark::State& state) {
  runFrames(state, trawler::benchSceneName(static_cast<int>(state.range(0))), true);
}
BENCHMARK(BM_BenchWaterFrameWithRenderList)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kMinute - kWarmUp)
    ->Unit(benchmark::kMicrosecond);

void BM_LastLevelFrameWithRenderList(benchmark::State& state) {
  runFrames(state, trawler::levelSceneName(trawler::kLevelCount), true);
}
BENCHMARK(BM_LastLevelFrameWithRenderList)->Iterations(kMinute - kWarmUp)->Unit(benchmark::kMicrosecond);

}  // namespace
