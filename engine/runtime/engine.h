#pragma once
// The one owner of the engine's services. It creates them in one place in a fixed order, hands them to the
// world (World::services and World::stages) and destroys them in reverse, so nothing shuts down by accident.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/host_bridge.h"
#include "engine/runtime/settings.h"

namespace engine {

class PreferenceStore;
class DeviceClock;
class WebClient;
class Screen;
class Input;
class EventSystem;
class PhysicsWorld;
class AudioSystem;
class AnimationSystem;
class Renderer;
class TweenEngine;
class AudioBackend;

struct EngineOptions {
  bool headless = true;
  int fps = 60;                                    // headless frame rate: every frame is exactly 1 / fps
  std::optional<std::filesystem::path> prefsFile;  // default: PreferenceStore::defaultPath()
  bool prefsInMemory = false;
  std::optional<std::uint64_t> seed;  // default: the clock
  Settings settings;
  HostKind host = HostKind::Development;  // the development host answers from the settings
  HostBridge::CallListener hostListener;  // the script host reports each call here (the trace)
  // Pins the device's wall clock at this moment (milliseconds since 1970 UTC) and offset, then moves it on by
  // each frame's unscaled time: a run then reads the same dates and hours whatever the day it runs on.
  struct DeviceTime {
    std::int64_t epochMs = 0;
    int utcOffsetSeconds = 0;
  };
  std::optional<DeviceTime> deviceTime;
  // Opens the sound device of a run with a window (the windowed program passes its OpenAL backend). Headless
  // runs, and runs without it, play silently: the engine itself links no sound library.
  std::function<std::unique_ptr<AudioBackend>()> soundDevice;
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& world() { return *world_; }
  PreferenceStore& prefs() { return *prefs_; }
  DeviceClock& deviceClock() { return *deviceClock_; }
  WebClient& web() { return *web_; }
  HostBridge& host() { return *host_; }
  Screen& screen() { return *screen_; }
  Input& input() { return *input_; }
  EventSystem& events() { return *events_; }
  PhysicsWorld& physics() { return *physics_; }
  AudioSystem& audio() { return *audio_; }
  AnimationSystem& animation() { return *animation_; }
  Renderer& renderer() { return *renderer_; }
  TweenEngine& tweens() { return *tweens_; }
  // Replaces the drawing stage (the window's renderer); null puts back the renderer that draws nothing.
  void setRenderer(std::unique_ptr<Renderer> renderer);
  Settings& settings() { return options_.settings; }
  const EngineOptions& options() const { return options_; }

  // One frame: device input into this frame's touches, web replies, the host's calls back, then the world's
  // frame (whose order is written in world.cpp), then sound.
  void frame(float unscaledDelta);
  // The headless frame length, 1 / fps.
  float fixedFrameDelta() const { return 1.0f / static_cast<float>(options_.fps); }
  std::uint64_t framesRun() const { return frames_; }

  // Hooks run between frames, before the world's frame (the host bridge's deliveries go here).
  void addBetweenFrames(std::function<void()> hook);

 private:
  EngineOptions options_;
  // Declaration order is construction order; members are destroyed in reverse.
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<DeviceClock> deviceClock_;
  double deviceMsOwed_ = 0.0;  // of a pinned device clock, not yet moved on
  std::unique_ptr<WebClient> web_;
  std::unique_ptr<HostBridge> host_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<TweenEngine> tweens_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::function<void()>> betweenFrames_;
  std::uint64_t frames_ = 0;
};

}  // namespace engine
