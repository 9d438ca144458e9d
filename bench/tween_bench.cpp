// The tweens stage over 1000 running tweens: one frame each iteration, with the heap allocations it makes
// (the counter should read 0: a steady running tween allocates nothing per frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/operations.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"
#include "tests/support/counting_allocator.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60;

// Receives a value tween's update by name, as the fade effect does.
class Fade : public engine::ComponentOf<Fade> {
 public:
  float alpha = 0.0f;
  bool receive(std::string_view op, const engine::Value& v) override {
    static const engine::Operations<Fade> ops{{"OnUpdateProcess", &Fade::OnUpdateProcess}};
    return ops.call(*this, op, v);
  }
  void OnUpdateProcess(float v) { alpha = v; }
};

void advance(benchmark::State& state, engine::TweenEngine& tweens) {
  for (int i = 0; i < 3; ++i) tweens.runStage(kFrame, kFrame);  // past the first, timeless step
  const long before = counting_allocator::allocations();
  for (auto _ : state) tweens.runStage(kFrame, kFrame);
  const long allocations = counting_allocator::allocations() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * kTweens);
  if (tweens.size() != kTweens) state.SkipWithError("tweens ended during the run");
}

// Moves on one axis, half in world and half in local space, ping-ponging for ever.
void BM_MoveTweens(benchmark::State& state) {
  engine::World world;
  engine::TweenEngine tweens(world);
  engine::SceneObject& parent = world.createObject("parent");
  for (int i = 0; i < kTweens; ++i) {
    engine::SceneObject& o = world.createObject("o" + std::to_string(i), &parent);
    tweens.moveTo(o, {.y = 100.0f},
                  {.time = 2.0f,
                   .ease = engine::Ease::InOutExpo,
                   .space = i % 2 ? engine::Space::Local : engine::Space::World,
                   .loop = engine::TweenLoop::PingPong});
  }
  advance(state, tweens);
}
BENCHMARK(BM_MoveTweens);

// Value tweens whose update goes to a component by name every frame.
void BM_ValueTweensByName(benchmark::State& state) {
  engine::World world;
  engine::TweenEngine tweens(world);
  for (int i = 0; i < kTweens; ++i) {
    engine::SceneObject& o = world.createObject("image" + std::to_string(i));
    o.addComponent<Fade>();
    tweens.value(o, 0.0f, 1.0f,
                 {.time = 1.0f,
                  .ease = engine::Ease::Linear,
                  .loop = engine::TweenLoop::Loop,
                  .onUpdateMessage = "OnUpdateProcess"});
  }
  advance(state, tweens);
}
BENCHMARK(BM_ValueTweensByName);

// Curved closed paths that the objects face along, as the traffic and walkers on paths do.
void BM_PathTweens(benchmark::State& state) {
  engine::World world;
  engine::TweenEngine tweens(world);
  const engine::PathPoints ring = {{0, 0, 0},   {10, 0, 2},  {20, 0, 0}, {22, 0, 10},
                                   {20, 0, 20}, {10, 0, 18}, {0, 0, 20}, {-2, 0, 10}};
  for (int i = 0; i < kTweens; ++i) {
    engine::SceneObject& o = world.createObject("car" + std::to_string(i));
    tweens.path(
        o, {.points = ring, .closed = true, .orientToPath = true, .lookAhead = 0.01f},
        {.time = 8.0f, .speedBased = true, .ease = engine::Ease::Linear, .loop = engine::TweenLoop::Loop});
  }
  advance(state, tweens);
}
BENCHMARK(BM_PathTweens);

}  // namespace
