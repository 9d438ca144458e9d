#include "engine/runtime/engine.h"

#include <chrono>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/net/web_client.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/device_clock.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/runtime/sprite_check.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  if (options_.fps <= 0) options_.fps = 60;
  Random::seed(options_.seed
                   ? *options_.seed
                   : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

  if (options_.prefsInMemory) {
    prefs_ = PreferenceStore::inMemory();
  } else {
    std::string notice;
    prefs_ = PreferenceStore::open(options_.prefsFile ? *options_.prefsFile : PreferenceStore::defaultPath(),
                                   &notice);
    if (!notice.empty()) log(notice);
  }
  prefs_->setErrorListener([](const std::string& e) { log("preference store: " + e); });

  deviceClock_ = std::make_unique<DeviceClock>();
  if (options_.deviceTime)
    deviceClock_->setOverride(options_.deviceTime->epochMs, options_.deviceTime->utcOffsetSeconds);
  WebRequestOptions web;
  web.caFile = options_.settings.values.caFile;
  web_ = std::make_unique<WebClient>(web);

  const SettingsValues& sv = options_.settings.values;
  host_ = HostBridge::make(options_.host,
                           DevHostAnswers{sv.devPolicyAnswer, sv.devEmailAnswer, sv.devAccountDeletionAnswer,
                                          sv.devMoreGamesAnswer},
                           options_.hostListener);

  world_ = std::make_unique<World>();
  // A picture no sprite is named for is said as the scene is built, headless too, even with the log off.
  world_->onSceneLoaded([w = world_.get()](const SceneInfo& scene) {
    for (const std::string& problem : unknownSpriteNames(*w, scene.name)) logError(problem);
  });
  Services& s = world_->services();
  s.prefs = prefs_.get();
  s.settings = &options_.settings;
  s.deviceClock = deviceClock_.get();
  s.web = web_.get();
  s.host = host_.get();

  screen_ = std::make_unique<Screen>();
  input_ = std::make_unique<Input>();
  events_ = std::make_unique<EventSystem>(*world_, *input_);
  s.screen = screen_.get();
  s.input = input_.get();
  s.events = events_.get();
  world_->stages().pointerEvents = events_.get();

  physics_ = std::make_unique<PhysicsWorld>();
  // Headless runs never open a sound device; a window plays through the device it was given, or silently.
  std::unique_ptr<AudioBackend> sound;
  if (!options_.headless && options_.soundDevice) sound = options_.soundDevice();
  audio_ = std::make_unique<AudioSystem>(sound ? std::move(sound) : std::make_unique<SilentBackend>());
  audio_->setMuted(!options_.settings.values.sound);
  animation_ = std::make_unique<AnimationSystem>();
  if (options_.headless) {
    // Nothing is drawn: a part holding only a mesh and its renderer (a shark's tail) need not be posed.
    animation_->setUnseenTest([](const SceneObject& o) {
      for (const auto& c : o.components())
        if (!dynamic_cast<const MeshFilter*>(c.get()) && !dynamic_cast<const MeshRenderer*>(c.get()))
          return false;
      return true;
    });
  }
  s.physics = physics_.get();
  s.audio = audio_.get();
  s.animation = animation_.get();
  world_->stages().physics = physics_.get();
  world_->stages().animation = animation_.get();

  tweens_ = std::make_unique<TweenEngine>(*world_);
  // UI elements tween on the unscaled clock, so a pause panel can still slide in.
  tweens_->setUiTest([](const SceneObject& o) { return o.getComponent<RectTransform>() != nullptr; });
  s.tweens = tweens_.get();
  world_->stages().tweens = tweens_.get();
  setRenderer(nullptr);
}

void Engine::setRenderer(std::unique_ptr<Renderer> renderer) {
  renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>(*world_);
  world_->services().renderer = renderer_.get();
  world_->stages().drawing = renderer_.get();
}

Engine::~Engine() {
  // The scene goes first, while every service its components may call in their last hooks still exists.
  world_->clear();
  world_->stages() = FrameStages{};
  world_->services() = Services{};
  renderer_.reset();
  tweens_.reset();
  animation_.reset();
  audio_.reset();
  physics_.reset();
  events_.reset();
  input_.reset();
  screen_.reset();
  world_.reset();
  host_.reset();
  web_.reset();
  deviceClock_.reset();
  prefs_.reset();
}

void Engine::addBetweenFrames(std::function<void()> hook) {
  betweenFrames_.push_back(std::move(hook));
}

void Engine::frame(float unscaledDelta) {
  web_->poll();
  host_->deliverPending(*world_);
  for (auto& h : betweenFrames_) h();
  input_->beginFrame();
  world_->frame(unscaledDelta);
  audio_->advance(unscaledDelta);
  if (options_.deviceTime) {
    // Whole milliseconds, the rest carried, so 60 frames of 1/60 s are exactly one second.
    deviceMsOwed_ += static_cast<double>(unscaledDelta) * 1000.0;
    const auto whole = static_cast<std::int64_t>(deviceMsOwed_);
    deviceClock_->advance(whole);
    deviceMsOwed_ -= static_cast<double>(whole);
  }
  ++frames_;
}

}  // namespace engine
