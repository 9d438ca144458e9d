// Heap allocations per frame once a scene runs steadily (the goal is none): the boat's physics step on its
// own, a bench scene with 100 sharks, and the last level as the game ships it. Every C++ allocation and every
// Bullet allocation is counted. With TRAWLER_ALLOC_TRACE=N in the environment the first N counted
// allocations print their call stack to standard error, to find where they come from.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "tests/support/counting_allocator.h"

namespace {

// Counts the allocations of each timed frame and reports them per frame.
template <class Before, class Frame>
void countFrames(benchmark::State& state, Before&& before, Frame&& frame) {
  if (const char* trace = std::getenv("TRAWLER_ALLOC_TRACE")) counting_allocator::traceNext(std::atol(trace));
  long allocations = 0;
  long framesWith = 0;
  for (auto _ : state) {
    before();
    const long start = counting_allocator::allocations();
    counting_allocator::setMeasuring(true);
    frame();
    counting_allocator::setMeasuring(false);
    const long made = counting_allocator::allocations() - start;
    allocations += made;
    if (made > 0) ++framesWith;
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["frames_allocating"] = static_cast<double>(framesWith) / frames;
  if (allocations > 0) state.SkipWithError("a steady frame allocated (TRAWLER_ALLOC_TRACE=N shows where)");
}

// The boat alone with its water, helm and the bench's fixed obstacles: physics and input, no other stage.
// Each frame is one physics step long, so a frame is one step of the boat.
void BM_BoatPhysicsStepAllocations(benchmark::State& state) {
  engine::Log::setStderr(false);
  engine::PhysicsWorld physics;
  engine::Input input;
  engine::World world;
  world.services().physics = &physics;
  world.services().input = &input;
  world.stages().physics = &physics;
  world.scenes().add("Boat", [](engine::World& w) { trawler::buildBenchScene(w, 0); });
  world.loadSceneNow("Boat");
  const float step = world.clock().fixedDeltaTime();
  for (int i = 0; i < 300; ++i) world.frame(step);  // afloat, under way, buffers at their working size
  countFrames(
      state, [] {}, [&] { world.frame(step); });
}
BENCHMARK(BM_BoatPhysicsStepAllocations)->Unit(benchmark::kMicrosecond);

// A whole frame of a running scene, after its first ten seconds.
void sceneFrames(benchmark::State& state, const std::string& scene) {
  bench::ScenePlay play(scene, 600);
  if (!play.ok()) return state.SkipWithError("the scene is not registered");
  countFrames(
      state, [&] { play.keepPlaying(state); }, [&] { play.frame(); });
}

void BM_BenchWater100FrameAllocations(benchmark::State& state) {
  sceneFrames(state, trawler::benchSceneName(100));
}
BENCHMARK(BM_BenchWater100FrameAllocations)->Unit(benchmark::kMicrosecond);

void BM_LastLevelFrameAllocations(benchmark::State& state) {
  sceneFrames(state, trawler::levelSceneName(trawler::kLevelCount));
}
BENCHMARK(BM_LastLevelFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
