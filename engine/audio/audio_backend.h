#pragma once
// What the audio system asks of the platform: voices (one playing clip each), the listener's pose and the
// master volume. The OpenAL backend plays them on a device; the silent backend only keeps their state.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = std::uint32_t;
constexpr VoiceId kNoVoice = 0;

// Everything a voice plays with. Values arrive already limited to what a device accepts.
struct VoiceParams {
  AudioClipPtr clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback rate, > 0
  bool loop = false;
  bool muted = false;
  bool paused = false;
  float spatialBlend = 0.0f;  // 0: plain stereo, 1: fully positioned in 3D
  glm::vec3 position{0.0f};   // world position, used when spatialBlend > 0
  std::string label;          // who plays it (the source object's name), for diagnostics
};

struct ListenerPose {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // A voice starts playing its clip from the beginning as soon as it is created (unless paused).
  virtual VoiceId createVoice(const VoiceParams& params) = 0;
  virtual void updateVoice(VoiceId voice, const VoiceParams& params) = 0;
  virtual void destroyVoice(VoiceId voice) = 0;
  // False once a voice that does not loop has played to its end (a paused voice is still playing).
  virtual bool voicePlaying(VoiceId voice) const = 0;
  // Seconds into the clip.
  virtual float voiceTime(VoiceId voice) const = 0;

  virtual void setListener(const ListenerPose& pose) = 0;
  virtual void setMasterVolume(float volume) = 0;
  virtual void setMasterMuted(bool muted) = 0;

  // Once per frame, after the system has pushed this frame's changes; `unscaledDelta` is the frame's
  // real length. A device backend streams or polls here; the silent backend moves play positions.
  virtual void advance(float unscaledDelta) = 0;
};

}  // namespace engine
