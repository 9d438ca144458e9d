#pragma once
// The ears of the scene, on the main camera. With several enabled, the first enabled one hears.
#include "engine/core/scene_object.h"

namespace engine {

class AudioSystem;

class AudioListener : public ComponentOf<AudioListener> {
 public:
  AudioListener() = default;
  AudioListener(const AudioListener& o) : ComponentOf<AudioListener>(o) {}
  ~AudioListener() override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace engine
