#pragma once
// A backend that plays nothing but keeps every voice's state and moves play positions on with time, so
// headless runs and tests can see what would have sounded. A voice's position is the time advanced since
// it was created, times its pitch.
#include <map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/block_pool.h"

namespace engine {

class SilentBackend : public AudioBackend {
 public:
  struct Voice {
    VoiceId id = kNoVoice;
    VoiceParams params;
    float time = 0.0f;    // seconds into the clip
    bool playing = true;  // false once a clip that does not loop has ended
  };

  VoiceId createVoice(const VoiceParams& params) override;
  void updateVoice(VoiceId voice, const VoiceParams& params) override;
  void destroyVoice(VoiceId voice) override;
  bool voicePlaying(VoiceId voice) const override;
  float voiceTime(VoiceId voice) const override;
  void setListener(const ListenerPose& pose) override { listener_ = pose; }
  void setMasterVolume(float volume) override { masterVolume_ = volume; }
  void setMasterMuted(bool muted) override { masterMuted_ = muted; }
  void advance(float unscaledDelta) override;

  // Inspection.
  const Voice* voice(VoiceId id) const;
  // Every live voice, oldest first.
  std::vector<const Voice*> voices() const;
  // Live voices whose label is `label`, oldest first.
  std::vector<const Voice*> voicesOf(std::string_view label) const;
  const ListenerPose& listener() const { return listener_; }
  float masterVolume() const { return masterVolume_; }
  bool masterMuted() const { return masterMuted_; }

 private:
  // From the pool: a one-shot makes and drops a voice each time it plays.
  std::map<VoiceId, Voice, std::less<VoiceId>, pool::Allocator<std::pair<const VoiceId, Voice>>>
      voices_;  // ids only grow, so the map is in creation order
  VoiceId nextId_ = 1;
  ListenerPose listener_;
  float masterVolume_ = 1.0f;
  bool masterMuted_ = false;
};

}  // namespace engine
