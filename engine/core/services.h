#pragma once
// The engine's services as the frame loop drives them and as components reach them. The one owner
// (engine/runtime) creates them in a fixed order, fills these pointers and destroys them in reverse.
// A service a run does not have stays null (tests build only what they need).

namespace engine {

class Input;
class PhysicsWorld;
class EventSystem;
class TweenEngine;
class AudioSystem;
class Renderer;
class PreferenceStore;
class HostBridge;
class Settings;
class DeviceClock;
class WebClient;
class Screen;
class AnimationSystem;

// Stages of the frame that live outside the core, in the order world.cpp calls them.
class PhysicsStage {
 public:
  virtual ~PhysicsStage() = default;
  // One simulation step of the given length, then the buffered contact callbacks of that step.
  virtual void simulate(float step) = 0;
  virtual void deliverContacts() = 0;
};

class FrameStage {
 public:
  virtual ~FrameStage() = default;
  virtual void runStage(float gameDelta, float unscaledDelta) = 0;
};

struct Services {
  Input* input = nullptr;
  PhysicsWorld* physics = nullptr;
  EventSystem* events = nullptr;
  TweenEngine* tweens = nullptr;
  AudioSystem* audio = nullptr;
  Renderer* renderer = nullptr;
  PreferenceStore* prefs = nullptr;
  HostBridge* host = nullptr;
  Settings* settings = nullptr;
  DeviceClock* deviceClock = nullptr;
  WebClient* web = nullptr;
  Screen* screen = nullptr;
  AnimationSystem* animation = nullptr;
};

struct FrameStages {
  PhysicsStage* physics = nullptr;
  FrameStage* pointerEvents = nullptr;  // input and pointer events to the UI
  FrameStage* tweens = nullptr;
  FrameStage* animation = nullptr;  // animators and particles
  FrameStage* drawing = nullptr;
};

}  // namespace engine
