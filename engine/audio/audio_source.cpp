/*
 * Holds one source's playback settings and forwards its commands to the audio service it is
 * attached to. Setters that affect a running voice store the value and call changed(), which has
 * the service push fresh voiceParams() to this source's voices. While system_ is null, play() and
 * playOneShot() start nothing, and the settings wait for a later play.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

AudioSource::~AudioSource() {
  if (system_) system_->detach(*this);
}

void AudioSource::setClip(AudioClipPtr clip) {
  // Setting the same clip again leaves it playing.
  if (clip == settings_.clip) return;
  if (system_) system_->stopMain(*this);
  settings_.clip = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
  settings_.loop = loop;
  changed();
}

void AudioSource::setVolume(float volume) {
  settings_.volume = volume;
  changed();
}

float AudioSource::effectiveVolume() const {
  // 50 / 0 is infinite and must play as full volume; NaN has no loudness at all.
  if (std::isnan(settings_.volume)) return 0.0f;
  return math::clamp01(settings_.volume);
}

void AudioSource::setPitch(float pitch) {
  settings_.pitch = pitch;
  changed();
}

float AudioSource::effectivePitch() const {
  if (std::isnan(settings_.pitch)) return 1.0f;
  return math::clamp(settings_.pitch, kMinPitch, kMaxPitch);
}

void AudioSource::setMute(bool mute) {
  settings_.mute = mute;
  changed();
}

void AudioSource::setSpatialBlend(float blend) {
  // Unlike volume and pitch, the limited value replaces the requested one.
  settings_.spatialBlend = std::isnan(blend) ? 0.0f : math::clamp01(blend);
  changed();
}

void AudioSource::play() {
  if (system_) system_->playMain(*this);
}

void AudioSource::stop() {
  if (system_) system_->stopMain(*this);
}

void AudioSource::pause() {
  // paused_ is set only while the own clip has a voice, so a pause cannot be stored up for a later
  // play().
  if (voice_ == kNoVoice || paused_) return;
  paused_ = true;
  changed();
}

void AudioSource::resume() {
  if (!paused_) return;
  paused_ = false;
  changed();
}

bool AudioSource::isPlaying() const {
  return system_ && voice_ != kNoVoice && !paused_ && system_->backend().voicePlaying(voice_);
}

float AudioSource::time() const {
  return system_ && voice_ != kNoVoice ? system_->backend().voiceTime(voice_) : 0.0f;
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (system_) system_->playOneShot(*this, clip, volumeScale);
}

void AudioSource::onEnable() {
  if (AudioSystem* audio = world().services().audio) {
    // Must come first: it sets system_, without which play() does nothing.
    audio->attach(*this);
    if (settings_.playOnEnable && settings_.clip) play();
  }
}

void AudioSource::onDisable() {
  if (system_) system_->detach(*this);
}

VoiceParams AudioSource::voiceParams(const AudioClipPtr& clip, float volumeScale, bool oneShot) const {
  VoiceParams p;
  p.clip = clip;
  // Clamped again after scaling, as volume 0.5 times scale 3 is 1.5 and must play as 1.
  p.volume = math::clamp01(effectiveVolume() * volumeScale);
  p.pitch = effectivePitch();
  // One-shots ignore both loop and pause, so pausing the source leaves them sounding.
  p.loop = oneShot ? false : settings_.loop;
  p.muted = settings_.mute;
  p.paused = oneShot ? false : paused_;
  p.spatialBlend = settings_.spatialBlend;
  p.position = transform().position();
  p.label = object().name();
  return p;
}

void AudioSource::changed() {
  if (system_) system_->refresh(*this);
}

}  // namespace engine
