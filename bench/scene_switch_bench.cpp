// A scene switch, from the load request to the end of the new scene's first frame: the old scene's teardown,
// the new one's build, its start hooks and that frame. Between switches the old scene is put back, untimed,
// and runs a few frames, so every switch leaves a scene that has been playing.
#include <benchmark/benchmark.h>

#include "bench/bench_engine.h"

namespace {

constexpr int kSettleFrames = 30;

void BM_SceneSwitch(benchmark::State& state, const char* from, const char* to) {
  auto eng = bench::makeEngine();
  engine::World& world = eng->world();
  if (world.scenes().indexOf(from) < 0 || world.scenes().indexOf(to) < 0)
    return state.SkipWithError("the scene is not registered");
  for (auto _ : state) {
    state.PauseTiming();
    bench::startScene(*eng, from, kSettleFrames);
    state.ResumeTiming();
    world.loadScene(to);
    eng->frame(bench::kFrame);
  }
  if (world.activeScene().name != to) state.SkipWithError("the switch did not happen");
}
// A level's retry, the home button, the level's next (to the boat selection), the boat selection's next, and
// the biggest bench scene started again.
BENCHMARK_CAPTURE(BM_SceneSwitch, Level1_retry, "Level1", "Level1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneSwitch, Level11_retry, "Level11", "Level11")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneSwitch, Level1_to_Menu, "Level1", "Menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneSwitch, Level1_to_Upgrade, "Level1", "Upgrade")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneSwitch, Upgrade_to_LevelSelection, "Upgrade", "LevelSelection")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneSwitch, LevelSelection_to_Level1, "LevelSelection", "Level1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneSwitch, BenchWater1000_restart, "BenchWater1000", "BenchWater1000")
    ->Unit(benchmark::kMillisecond);

}  // namespace
