/*
 * Plays voices through OpenAL, on a sound device or on a loopback device that renders into the
 * caller's memory. A voice pairs an AL source, reused from a spare list where possible, with a
 * buffer that voices of the same clip share and count as users. Destroying a voice gives both
 * back, and advance deletes buffers whose clip is gone. The AL listener stays at the origin, so
 * setListener re-places the positioned voices around it. Public methods bind the context before
 * using AL, because the current context is shared by the whole process.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <glm/geometric.hpp>

#include "engine/audio/silent_backend.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::string nameOf(ALCdevice* device) {
  const ALCchar* name = nullptr;
  if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT"))
    name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  if (!name || !*name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

// The context made current, or null (and nothing left open) when OpenAL refuses one.
ALCcontext* makeContext(ALCdevice* device, const ALCint* attributes, std::string* error) {
  // On failure the device stays open: closing it is left to the caller, as both open functions do.
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context && alcMakeContextCurrent(context)) return context;
  if (context) alcDestroyContext(context);
  if (error) *error = "the sound device opened but gave no playback context";
  return nullptr;
}

// 16-bit PCM is what every OpenAL implementation takes; the clips are floats in -1..1.
std::vector<std::int16_t> pcm16(const AudioClip& clip) {
  std::vector<std::int16_t> out;
  out.reserve(std::max<std::size_t>(clip.sampleCount(), 1));
  // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and 0.9 gives
  // 29490. Without the clamp a louder sample would overflow the cast.
  for (float s : clip.samples())
    out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
  // OpenAL takes no empty buffer; an empty clip plays one silent sample.
  if (out.empty()) out.push_back(0);
  return out;
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(const std::string& deviceName, std::string* error) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    if (error)
      *error = deviceName.empty() ? "no sound device could be opened"
                                  : "the sound device '" + deviceName + "' could not be opened";
    return nullptr;
  }
  ALCcontext* context = makeContext(device, nullptr, error);
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, false));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return nullptr;
  };
  if (sampleRate <= 0) return fail("the loopback sample rate must be positive");
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
    return fail("OpenAL has no loopback devices here");
  auto openDevice =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  if (!openDevice || !supported) return fail("OpenAL has no loopback devices here");
  ALCdevice* device = openDevice(nullptr);
  if (!device) return fail("OpenAL refused a loopback device");
  if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return fail("OpenAL cannot render stereo float at that sample rate");
  }
  // Plain stereo panning, so what is rendered does not depend on a user's HRTF configuration.
  std::vector<ALCint> attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                    ALC_FLOAT_SOFT,           ALC_FREQUENCY,   sampleRate};
  if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) {
    attributes.push_back(ALC_HRTF_SOFT);
    attributes.push_back(ALC_FALSE);
  }
  // The list is read as key and value pairs up to a 0, so this must be pushed last.
  attributes.push_back(0);
  ALCcontext* context = makeContext(device, attributes.data(), error);
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, true));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback), deviceName_(nameOf(device)) {
  bind();
  // Every voice is placed relative to the listener by this backend; the AL listener stays at the origin.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  applyListenerGain();
}

OpenAlBackend::~OpenAlBackend() {
  // AL refuses to delete a buffer that a source still uses, so the sources go first. The context
  // is destroyed once it is no longer current, and the device closes last because it must have no
  // contexts left.
  bind();
  for (auto& [id, v] : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  if (!spareSources_.empty())
    alDeleteSources(static_cast<ALsizei>(spareSources_.size()), spareSources_.data());
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.name);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenAlBackend::bind() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// Returns the AL name with one more user counted, or 0 with the count unchanged. Each success
// needs a matching releaseBuffer. Buffers are keyed by address, and an address can be reused after
// a clip dies, so the weak pointer confirms that it is the same clip.
unsigned int OpenAlBackend::acquireBuffer(const AudioClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  // Same address but a different (new) clip: the old one is gone and nothing plays its buffer.
  if (it != buffers_.end() && it->second.clip.lock() != clip) {
    if (it->second.users > 0)
      return 0;  // cannot happen while voices hold their clips; refuse rather than mix up
    alDeleteBuffers(1, &it->second.name);
    buffers_.erase(it);
    it = buffers_.end();
  }
  if (it == buffers_.end()) {
    std::vector<std::int16_t> data = pcm16(*clip);
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(name, AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size() * sizeof(std::int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &name);
      return 0;
    }
    it = buffers_.emplace(clip.get(), Buffer{clip, name, 0}).first;
  }
  ++it->second.users;
  return it->second.name;
}

// The buffer is kept even at zero users, so replaying a living clip needs no new upload;
// dropUnusedBuffers does the deleting.
void OpenAlBackend::releaseBuffer(const AudioClip* clip) {
  if (auto it = buffers_.find(clip); it != buffers_.end() && it->second.users > 0) --it->second.users;
}

void OpenAlBackend::dropUnusedBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.users == 0 && it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.name);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

// Gives kNoVoice for a null clip, a full device or a failed upload. Ids come from a counter that
// only goes up, so an old id finds nothing instead of another voice.
VoiceId OpenAlBackend::createVoice(const VoiceParams& params) {
  if (!params.clip) return kNoVoice;
  bind();
  ALuint source = 0;
  if (!spareSources_.empty()) {
    source = spareSources_.back();
    spareSources_.pop_back();
  } else {
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      // Every source the device mixes is in use: this sound is dropped, the ones playing go on.
      if (!reportedFull_) log("audio: the sound device has no voice free; extra sounds are dropped");
      reportedFull_ = true;
      return kNoVoice;
    }
    // These settings survive in the spare list, so they are made once per source. With roll-off 1
    // the gain is reference / distance between the two limits: twice the reference distance halves
    // it.
    alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  }
  const ALuint buffer = acquireBuffer(params.clip);
  if (buffer == 0) {
    spareSources_.push_back(source);
    return kNoVoice;
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  const VoiceId id = nextId_++;
  Voice& v = voices_[id];
  v.source = source;
  v.params = params;
  v.clip = params.clip.get();
  // Set before playing, so the first samples already have the right gain and place. A voice
  // created paused stays in AL_INITIAL until updateVoice starts it.
  applyParams(v);
  if (!params.paused) alSourcePlay(source);
  return id;
}

void OpenAlBackend::updateVoice(VoiceId id, const VoiceParams& params) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  bind();
  Voice& v = it->second;
  if (params.clip && params.clip.get() != v.clip) {
    // A new clip starts from its beginning.
    const ALuint buffer = acquireBuffer(params.clip);
    // The old clip then plays on with its old settings, since nothing has been changed yet.
    if (buffer == 0) return;
    // A source takes a new buffer only while initial or stopped, so it is rewound first.
    alSourceRewind(v.source);
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    releaseBuffer(v.clip);
    v.clip = params.clip.get();
    v.params = params;
    applyParams(v);
    if (!params.paused) alSourcePlay(v.source);
    return;
  }
  v.params = params;
  v.params.clip = params.clip ? params.clip : v.params.clip;
  applyParams(v);
  // A stopped voice matches neither branch, so updating a sound that has ended does not restart
  // it.
  ALint state = AL_STOPPED;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  if (params.paused && state == AL_PLAYING) {
    alSourcePause(v.source);
  } else if (!params.paused && (state == AL_PAUSED || state == AL_INITIAL)) {
    alSourcePlay(v.source);  // resumes where it was; a voice created paused starts
  }
}

void OpenAlBackend::destroyVoice(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  bind();
  const Voice& v = it->second;
  alSourceRewind(v.source);  // back to the initial state, so the next voice that takes it starts clean
  // Detaching lets dropUnusedBuffers delete the buffer later. The erase comes last because v
  // refers into the map.
  alSourcei(v.source, AL_BUFFER, 0);
  spareSources_.push_back(v.source);
  releaseBuffer(v.clip);
  voices_.erase(it);
}

const OpenAlBackend::Voice* OpenAlBackend::find(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

bool OpenAlBackend::voicePlaying(VoiceId id) const {
  const Voice* v = find(id);
  if (!v) return false;
  bind();
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state != AL_STOPPED;
}

float OpenAlBackend::voiceTime(VoiceId id) const {
  const Voice* v = find(id);
  if (!v) return 0.0f;
  bind();
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  // A stopped source no longer tells how far it got, so an ended voice reports its clip's full
  // length.
  if (state == AL_STOPPED) return v->params.clip ? v->params.clip->length() : 0.0f;
  ALfloat seconds = 0.0f;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlBackend::applyParams(const Voice& v) {
  const VoiceParams& p = v.params;
  // Muting sets the gain to 0, so the voice keeps its place and plays on unheard.
  alSourcef(v.source, AL_GAIN, p.muted ? 0.0f : std::clamp(p.volume, 0.0f, 1.0f));
  // AL rejects a pitch of 0 or below, hence the floor.
  alSourcef(v.source, AL_PITCH, std::max(p.pitch, 0.01f));
  alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  applyPosition(v);
}

void OpenAlBackend::applyPosition(const Voice& v) {
  const VoiceParams& p = v.params;
  const float blend = std::clamp(p.spatialBlend, 0.0f, 1.0f);
  if (blend <= 0.0f) {
    alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);  // in the listener's head: plain stereo
    return;
  }
  // The listener's axes in the engine's convention (x right, y up, z forward); right = up × forward.
  glm::vec3 forward = listener_.forward;
  glm::vec3 up = listener_.up;
  // The fallbacks cover a zero forward, an up that is zero or parallel to forward, and a forward
  // that is vertical as well; normalising a zero vector would give NaN.
  if (glm::length(forward) < 1e-6f) forward = {0.0f, 0.0f, 1.0f};
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, forward);
  if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
  if (glm::length(right) < 1e-6f) right = {1.0f, 0.0f, 0.0f};
  right = glm::normalize(right);
  up = glm::cross(forward, right);
  // Blend pulls the source towards the listener. With forward along z and up along y, an offset of
  // (3, 0, 4) and blend 0.5 become (1.5, 0, -2) in AL, 2.5 away instead of 5.
  const glm::vec3 d = (p.position - listener_.position) * blend;
  // OpenAL's listener looks down -z with x to its right.
  alSource3f(v.source, AL_POSITION, glm::dot(d, right), glm::dot(d, up), -glm::dot(d, forward));
}

void OpenAlBackend::setListener(const ListenerPose& pose) {
  listener_ = pose;
  bind();
  for (auto& [id, v] : voices_)
    if (v.params.spatialBlend > 0.0f) applyPosition(v);
}

// The AL listener's gain scales every source at once. Mute and volume are stored apart, so
// unmuting brings the volume back.
void OpenAlBackend::applyListenerGain() {
  alListenerf(AL_GAIN, masterMuted_ ? 0.0f : masterVolume_);
}

void OpenAlBackend::setMasterVolume(float volume) {
  // std::clamp would let a NaN through, so it is turned into silence.
  masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  bind();
  applyListenerGain();
}

void OpenAlBackend::setMasterMuted(bool muted) {
  masterMuted_ = muted;
  bind();
  applyListenerGain();
}

// The frame length is unused because a device plays on its own clock and a loopback moves on when
// renderLoopback is called. The loss flag keeps the message to one and ends the polling.
void OpenAlBackend::advance(float) {
  bind();
  if (!loopback_ && !reportedLoss_ && alcIsExtensionPresent(device_, "ALC_EXT_disconnect")) {
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    if (!connected) {
      // Its voices stop and end on their own; the game plays on without sound.
      log("audio: the sound device '" + deviceName_ + "' was disconnected; playing without sound");
      reportedLoss_ = true;
    }
  }
  dropUnusedBuffers();
}

// out must hold two floats per frame, left and right interleaved, to match the format set in
// openLoopback: 512 frames need 1024 floats.
bool OpenAlBackend::renderLoopback(float* out, int frames) {
  if (!loopback_ || frames < 0) return false;
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
  if (!render) return false;
  bind();
  render(device_, out, frames);
  return true;
}

// The result is not null, as SilentBackend stands in on failure. The variable is set before the
// device is opened because openal-soft reads it as it starts, and the final 0 leaves a user's own
// value in place.
std::unique_ptr<AudioBackend> openAudioBackend(const std::string& deviceName) {
  // openal-soft writes its own error lines for every output it tries; the one line below says it all.
  // Setting ALSOFT_LOGLEVEL still brings them back.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  std::string error;
  if (auto backend = OpenAlBackend::open(deviceName, &error)) return backend;
  log("audio: " + error + "; playing without sound");
  return std::make_unique<SilentBackend>();
}

}  // namespace engine
