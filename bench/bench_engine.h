#pragma once
// The engine as the benchmarks run it: every service, the null renderer, the preference store in memory,
// a fixed seed, the log kept off standard error, and the game's scenes registered as the program has them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/engine.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/menu_scenes.h"
#include "game/scenes/test/bench_scenes.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60;

inline std::unique_ptr<engine::Engine> makeEngine() {
  engine::Log::setStderr(false);
  engine::EngineOptions options;
  options.prefsInMemory = true;
  options.seed = 1;
  auto eng = std::make_unique<engine::Engine>(std::move(options));
  trawler::registerMenuScenes(eng->world());
  trawler::registerLevelScenes(eng->world());
  trawler::registerBenchScenes(eng->world());
  return eng;
}

// Loads the scene at once and runs `frames` frames, past its start hooks and first contacts.
inline bool startScene(engine::Engine& eng, const std::string& scene, int frames) {
  if (!eng.world().loadSceneNow(scene)) return false;
  for (int i = 0; i < frames; ++i) eng.frame(kFrame);
  return true;
}

// A scene played from its start, frame by frame, over its first minute: once `playFrames` have run it starts
// again (with the same seed, so the same sharks), the restart kept out of the timing.
class ScenePlay {
 public:
  ScenePlay(std::string scene, int warmUpFrames, int playFrames = 3600)
      : eng_(makeEngine()), scene_(std::move(scene)), warmUp_(warmUpFrames), play_(playFrames) {
    ok_ = restart();
  }
  bool ok() const { return ok_; }
  engine::Engine& engine() { return *eng_; }

  // Before each timed frame: once the minute is over the scene starts again, with the timing paused.
  void keepPlaying(benchmark::State& state) {
    if (frame_ < play_) return;
    state.PauseTiming();
    restart();
    state.ResumeTiming();
  }
  void frame() {
    eng_->frame(kFrame);
    ++frame_;
  }

  bool restart() {
    engine::Random::seed(1);
    if (!startScene(*eng_, scene_, warmUp_)) return false;
    frame_ = warmUp_;
    return true;
  }

 private:
  std::unique_ptr<engine::Engine> eng_;
  std::string scene_;
  int warmUp_;
  int play_;
  int frame_ = 0;
  bool ok_ = false;
};

}  // namespace bench
