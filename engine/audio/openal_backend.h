#pragma once
// Sound on a real device through OpenAL (openal-soft). Every voice is one OpenAL source; every clip is turned
// into one buffer the first time a voice plays it and shared by every later voice until the clip is gone.
//
// Positioned voices are placed relative to the listener by this backend (the engine's axes are x right, y up,
// z forward; OpenAL looks down its -z), so a spatial blend between 0 and 1 moves the sound part of the way
// from the listener's head to its place in the world. Within kReferenceDistance a positioned voice plays at
// its full volume; beyond, it falls with the inverse of the distance (OpenAL's clamped inverse model), up to
// kMaxDistance.
//
// Main thread only, like the rest of the audio system.
#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class OpenAlBackend : public AudioBackend {
 public:
  static constexpr float kReferenceDistance = 10.0f;
  static constexpr float kMaxDistance = 500.0f;

  // Opens the named playback device (empty: the system's default). Null, with the reason in `error`, when no
  // device opens.
  static std::unique_ptr<OpenAlBackend> open(const std::string& deviceName, std::string* error);
  // A device that plays into memory instead of speakers (ALC_SOFT_loopback), stereo float at `sampleRate`:
  // time advances only as renderLoopback() is called. For offline capture and tests.
  static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate, std::string* error);

  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  VoiceId createVoice(const VoiceParams& params) override;
  void updateVoice(VoiceId voice, const VoiceParams& params) override;
  void destroyVoice(VoiceId voice) override;
  bool voicePlaying(VoiceId voice) const override;
  float voiceTime(VoiceId voice) const override;
  void setListener(const ListenerPose& pose) override;
  void setMasterVolume(float volume) override;
  void setMasterMuted(bool muted) override;
  void advance(float unscaledDelta) override;

  // The device's name as OpenAL reports it.
  const std::string& deviceName() const { return deviceName_; }
  bool isLoopback() const { return loopback_; }
  // Loopback devices only: mixes `frames` stereo frames (interleaved left, right) into `out`, which must hold
  // 2 × frames floats. Returns false (and writes nothing) on a device that plays to speakers.
  bool renderLoopback(float* out, int frames);
  // Buffers currently held, one per clip still in use or still alive.
  std::size_t bufferCount() const { return buffers_.size(); }
  // Live voices.
  std::size_t voiceCount() const { return voices_.size(); }

 private:
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned int name = 0;
    int users = 0;
  };
  struct Voice {
    unsigned int source = 0;
    VoiceParams params;
    const AudioClip* clip = nullptr;  // key of its buffer
  };

  OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback);
  // Makes this backend's context the current one (several backends may exist, one at a time current).
  void bind() const;
  // The clip's buffer, made on first use; 0 when OpenAL refuses it.
  unsigned int acquireBuffer(const AudioClipPtr& clip);
  void releaseBuffer(const AudioClip* clip);
  void dropUnusedBuffers();
  void applyParams(const Voice& v);
  void applyPosition(const Voice& v);
  void applyListenerGain();
  const Voice* find(VoiceId id) const;

  ALCdevice* device_;
  ALCcontext* context_;
  bool loopback_;
  std::string deviceName_;
  std::map<VoiceId, Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
  std::vector<unsigned int> spareSources_;  // stopped sources with no buffer, ready for the next voice
  VoiceId nextId_ = 1;
  ListenerPose listener_;
  float masterVolume_ = 1.0f;
  bool masterMuted_ = false;
  bool reportedLoss_ = false;
  bool reportedFull_ = false;
};

// The backend for a windowed run: OpenAL on the named device (empty: the default one), or, when no device
// opens, the silent backend and one log line saying why. Headless runs keep the silent backend and never
// call this.
std::unique_ptr<AudioBackend> openAudioBackend(const std::string& deviceName = {});

}  // namespace engine
