#pragma once
// What every tween is told when it is made: its timing, easing, loops and callbacks.
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/easing.h"

namespace engine {

enum class TweenLoop {
  None,      // plays once
  Loop,      // starts over from its start values each cycle
  PingPong,  // every other cycle runs backwards
};

// Per-axis values: only the axes given are tweened, the others are left as they are. (Every member has an
// initializer so that designated initializers may leave any out.)
//   tweens.moveTo(banner, {.y = 200.0f}, {...});
struct AxisValues {
  std::optional<float> x{}, y{}, z{};
  static AxisValues all(const glm::vec3& v) { return {v.x, v.y, v.z}; }
};

// Written with designated initializers in this order, e.g.
//   {.time = 2.0f, .delay = 0.2f, .ease = Ease::InOutExpo, .onCompleteMessage = "TweenComplete"}
struct TweenOptions {
  float time = 1.0f;  // seconds of one cycle; 0 lands on the target on the first update
  // `time` is a speed instead: units (of distance, scale, degrees or value) per second, over the distance the
  // tween covers, measured when it starts.
  bool speedBased = false;
  float delay = 0.0f;  // seconds before the tween starts (and takes its start values)
  Ease ease = Ease::OutExpo;
  Space space = Space::World;  // moves and rotations: world or local coordinates
  TweenLoop loop = TweenLoop::None;
  int loopCount = 0;  // cycles to play with Loop or PingPong; 0 or less: until stopped
  // Unset: tweens on UI elements run on the unscaled clock, all others on game time.
  std::optional<bool> useUnscaledTime{};
  bool startPaused = false;
  // Completing leaves the tween in the engine, complete, until it is played again or stopped.
  bool keepAfterComplete = false;
  // Every frame the tween runs, with its value: the number of a value tween, the eased progress otherwise.
  std::function<void(float)> onUpdate{};
  std::function<void()> onComplete{};
  // The same callbacks as operations by name, sent to `messageTarget` (default: the tweened object);
  // the update operation receives the value as its number argument.
  std::string onUpdateMessage{};
  std::string onCompleteMessage{};
  Ref<SceneObject> messageTarget{};
};

}  // namespace engine
