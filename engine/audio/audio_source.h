#pragma once
// A component that plays sound on its object: its own clip (looping or not) and any number of overlapping
// one-shots. Without an audio service, or without a clip, it plays nothing.
#include "engine/audio/audio_backend.h"
#include "engine/core/scene_object.h"

namespace engine {

class AudioSystem;

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  // A copy carries the settings, not what the original is playing.
  AudioSource(const AudioSource& o) : ComponentOf<AudioSource>(o), settings_(o.settings_) {}
  ~AudioSource() override;

  // Changing the clip stops the clip playing now.
  void setClip(AudioClipPtr clip);
  const AudioClipPtr& clip() const { return settings_.clip; }
  void setLoop(bool loop);
  bool loop() const { return settings_.loop; }
  // The requested volume is kept as given; the platform plays it limited to 0..1 (2 plays as 1).
  void setVolume(float volume);
  float volume() const { return settings_.volume; }
  float effectiveVolume() const;
  // Playback rate; the platform plays it limited to [kMinPitch, kMaxPitch].
  void setPitch(float pitch);
  float pitch() const { return settings_.pitch; }
  float effectivePitch() const;
  void setMute(bool mute);
  bool mute() const { return settings_.mute; }
  // 0: plain stereo; 1: positioned at the object in 3D. Limited to 0..1.
  void setSpatialBlend(float blend);
  float spatialBlend() const { return settings_.spatialBlend; }
  // Play the clip from the start whenever the component is enabled (default true).
  void setPlayOnEnable(bool on) { settings_.playOnEnable = on; }
  bool playOnEnable() const { return settings_.playOnEnable; }

  // The source's own clip, from the start; replaces what it was playing (one-shots play on).
  void play();
  void stop();
  void pause();
  void resume();
  // The own clip is playing and not paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_ && voice_ != kNoVoice; }
  // Seconds into the own clip; 0 when stopped.
  float time() const;
  // Starts `clip` once at the source's volume times `volumeScale`, overlapping everything else it plays:
  // it never stops or replaces the own clip or earlier one-shots. A null clip plays nothing.
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 16.0f;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  struct Settings {
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    float spatialBlend = 0.0f;
    bool playOnEnable = true;
  };
  VoiceParams voiceParams(const AudioClipPtr& clip, float volumeScale, bool oneShot) const;
  void changed();

  Settings settings_;
  // The service this source is attached to while enabled, and its own clip's voice.
  AudioSystem* system_ = nullptr;
  VoiceId voice_ = kNoVoice;
  bool paused_ = false;
};

}  // namespace engine
