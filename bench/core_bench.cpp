// One frame of the world over many live components with per-frame hooks.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

// Times World::frame in two settings, each over a fresh world whose objects carry one component
// and which has run a frame before the timed loop. The first uses hooks with a line of arithmetic,
// so calling them is a large share of the work; the second has its components queue a call by name
// every frame. Both count one item per component, so rates compare across world sizes.
struct Ticker : engine::ComponentOf<Ticker> {
  float acc = 0.0f;
  void onFrame() override { acc += world().clock().deltaTime(); }
  void onLateFrame() override { acc *= 0.999f; }
};

void FrameOverLiveComponents(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.createObject("t").addComponent<Ticker>();
  world.frame(1.0f / 60);  // starts
  for (auto _ : state) world.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(FrameOverLiveComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Caller : engine::ComponentOf<Caller> {
  bool receive(std::string_view op, const engine::Value&) override { return op == "Tick"; }
  void onFrame() override { callLater("Tick", 0.0f); }
};

void DelayedCallsPerFrame(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 1000; ++i) world.createObject("c").addComponent<Caller>();
  world.frame(1.0f / 60);
  for (auto _ : state) world.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(DelayedCallsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
