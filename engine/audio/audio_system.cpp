/*
 * Runs the voices of the attached sources on a backend. voices_ lists the sounds in play with
 * their sources, and a source's voice_ names the one that plays its own clip, so the two must
 * change together. Playing and stopping edit the list at once, and refresh() pushes changed
 * settings. advance() sends the listener's pose and moved sources before it steps the backend,
 * then drops voices that have ended.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<SilentBackend>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  // Brings the backend in line with the members before any setter is called.
  backend_->setMasterVolume(masterVolume_);
  backend_->setMasterMuted(muted_);
}

AudioSystem::~AudioSystem() {
  // Components that outlive the service fall silent instead of calling into a destroyed one.
  for (AudioSource* s : sources_) {
    s->system_ = nullptr;
    s->voice_ = kNoVoice;
    s->paused_ = false;
  }
  for (AudioListener* l : listeners_) l->system_ = nullptr;
  for (const Voice& v : voices_) backend_->destroyVoice(v.id);
}

void AudioSystem::setMuted(bool muted) {
  muted_ = muted;
  backend_->setMasterMuted(muted);
}

void AudioSystem::setMasterVolume(float volume) {
  masterVolume_ = std::isnan(volume) ? 0.0f : math::clamp01(volume);
  backend_->setMasterVolume(masterVolume_);
}

void AudioSystem::advance(float unscaledDelta) {
  if (AudioListener* l = listener()) {
    const Transform& t = l->transform();
    backend_->setListener({t.position(), t.forward(), t.up()});
  }
  for (Voice& v : voices_) {
    AudioSource& s = *v.source;
    // Position matters only to voices with some 3D blend; for these the transform's change count
    // tells whether it changed since the last update.
    if (s.settings_.spatialBlend <= 0.0f) continue;
    const unsigned change = s.transform().changeCount();
    if (change == v.poseChange) continue;
    v.poseChange = change;
    backend_->updateVoice(v.id, s.voiceParams(v.clip, v.scale, v.oneShot));
  }
  backend_->advance(unscaledDelta);
  for (std::size_t i = 0; i < voices_.size();) {
    if (backend_->voicePlaying(voices_[i].id)) {
      ++i;
      continue;
    }
    // Erasing shifts the next voice into slot i, so i does not advance.
    destroyVoiceAt(i);
  }
}

std::vector<AudioSource*> AudioSystem::playingSources() const {
  std::vector<AudioSource*> out;
  for (AudioSource* s : sources_)
    if (s->isPlaying()) out.push_back(s);
  return out;
}

void AudioSystem::attach(AudioSource& s) {
  s.system_ = this;
  sources_.push_back(&s);
}

void AudioSystem::detach(AudioSource& s) {
  // Voices hold a plain pointer to their source, so they must go before the source does.
  stopAll(s);
  std::erase(sources_, &s);
  s.system_ = nullptr;
}

void AudioSystem::attach(AudioListener& l) {
  l.system_ = this;
  listeners_.push_back(&l);
}

void AudioSystem::detach(AudioListener& l) {
  std::erase(listeners_, &l);
  l.system_ = nullptr;
}

void AudioSystem::playMain(AudioSource& s) {
  // Also drops a paused voice, so play() after pause() starts from the beginning.
  stopMain(s);
  s.paused_ = false;
  if (!s.settings_.clip) return;
  const VoiceId id = backend_->createVoice(s.voiceParams(s.settings_.clip, 1.0f, false));
  if (id == kNoVoice) return;  // the device has no voice free: the sound is dropped
  s.voice_ = id;
  voices_.push_back({id, &s, s.settings_.clip, false, 1.0f, s.transform().changeCount()});
}

void AudioSystem::playOneShot(AudioSource& s, const AudioClipPtr& clip, float volumeScale) {
  if (!clip) return;
  // A scale above 1 is kept, since voiceParams() limits the product: volume 0.4 times 2 plays as
  // 0.8.
  const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
  const VoiceParams params = s.voiceParams(clip, scale, true);
  const VoiceId id = backend_->createVoice(params);
  if (id == kNoVoice) return;
  voices_.push_back({id, &s, clip, true, scale, s.transform().changeCount()});
  ++oneShotsStarted_;
  oneShots_.push_back(
      {clip->name(), params.volume, s.object().name(), s.world().clock().preciseUnscaledTime()});
  // Drops the oldest entry, so the log stays within kOneShotLogSize.
  if (oneShots_.size() > kOneShotLogSize) oneShots_.pop_front();
}

void AudioSystem::stopMain(AudioSource& s) {
  // playMain() stops the old voice first, so a source has at most one that is not a one-shot and
  // the search can end there.
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].source == &s && !voices_[i].oneShot) {
      destroyVoiceAt(i);
      break;
    }
  s.voice_ = kNoVoice;
  s.paused_ = false;
}

void AudioSystem::stopAll(AudioSource& s) {
  for (std::size_t i = 0; i < voices_.size();) {
    if (voices_[i].source == &s)
      destroyVoiceAt(i);
    else
      ++i;
  }
  s.voice_ = kNoVoice;
  s.paused_ = false;
}

void AudioSystem::refresh(AudioSource& s) {
  for (Voice& v : voices_) {
    if (v.source != &s) continue;
    // One-shots keep their own clip and scale and follow the source's volume, pitch, mute and place.
    v.poseChange = s.transform().changeCount();
    backend_->updateVoice(v.id, s.voiceParams(v.clip, v.scale, v.oneShot));
  }
}

void AudioSystem::destroyVoiceAt(std::size_t index) {
  // Copied, because the erase invalidates references into voices_.
  Voice v = voices_[index];
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
  backend_->destroyVoice(v.id);
  // The id check clears the source only if this voice is still its current one.
  if (!v.oneShot && v.source->voice_ == v.id) {
    v.source->voice_ = kNoVoice;
    v.source->paused_ = false;
  }
}

}  // namespace engine
