/*
 * Stands in for playback with bookkeeping alone: createVoice() files the parameters under a new
 * id, and advance() is what moves positions and ends voices. The queries only read that state, and
 * an unknown id reads as a stopped voice at 0.
 */
#include "engine/audio/silent_backend.h"

#include <cmath>

namespace engine {

VoiceId SilentBackend::createVoice(const VoiceParams& params) {
  VoiceId id = nextId_++;
  Voice v;
  v.id = id;
  v.params = params;
  voices_.emplace(id, std::move(v));
  return id;
}

void SilentBackend::updateVoice(VoiceId id, const VoiceParams& params) {
  // Position and playing state stay as they are, so new parameters do not restart an ended voice.
  if (auto it = voices_.find(id); it != voices_.end()) it->second.params = params;
}

void SilentBackend::destroyVoice(VoiceId id) {
  voices_.erase(id);
}

bool SilentBackend::voicePlaying(VoiceId id) const {
  const Voice* v = voice(id);
  return v && v->playing;
}

float SilentBackend::voiceTime(VoiceId id) const {
  const Voice* v = voice(id);
  return v ? v->time : 0.0f;
}

void SilentBackend::advance(float dt) {
  for (auto& [id, v] : voices_) {
    if (!v.playing || v.params.paused || dt <= 0.0f) continue;
    // No clip counts as length 0: with a non-negative pitch such a voice ends here at once,
    // looping or not.
    const float length = v.params.clip ? v.params.clip->length() : 0.0f;
    v.time += dt * v.params.pitch;
    if (v.time < length) continue;
    if (v.params.loop && length > 0.0f) {
      // Keeps the overshoot: at pitch 2, a 0.1 s step from 1.9 s in a 2 s clip reaches 2.1 s and
      // wraps to about 0.1 s.
      v.time = std::fmod(v.time, length);
    } else {
      v.time = length;
      v.playing = false;
    }
  }
}

const SilentBackend::Voice* SilentBackend::voice(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

std::vector<const SilentBackend::Voice*> SilentBackend::voices() const {
  std::vector<const Voice*> out;
  for (auto& [id, v] : voices_) out.push_back(&v);
  return out;
}

std::vector<const SilentBackend::Voice*> SilentBackend::voicesOf(std::string_view label) const {
  std::vector<const Voice*> out;
  for (auto& [id, v] : voices_)
    if (v.params.label == label) out.push_back(&v);
  return out;
}

}  // namespace engine
