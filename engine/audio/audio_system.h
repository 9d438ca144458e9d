#pragma once
// The sound service (World::services().audio): keeps every enabled source's voices on a backend, follows
// the listener and moves positioned voices with their objects, and records the one-shots started.
//
// Sound runs on the unscaled clock: the engine owner calls advance() once per frame with the frame's real
// length, after the world's frame. Loops and one-shots therefore play on while the game is paused (time
// scale 0), as players expect behind a pause menu; the pause panel's sound button uses setMuted().
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem {
 public:
  // One one-shot as it was started.
  struct OneShot {
    std::string clip;
    float volume = 0.0f;  // as played: the source's volume times the scale, limited to 0..1
    std::string source;   // the source's object name
    double time = 0.0;    // the world's unscaled time when it started
  };
  static constexpr std::size_t kOneShotLogSize = 1024;

  AudioSystem();  // on a SilentBackend
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioBackend& backend() { return *backend_; }

  // The global switch: muted, nothing is heard, but every voice keeps playing on.
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  void setMasterVolume(float volume);  // limited to 0..1
  float masterVolume() const { return masterVolume_; }

  // Once per frame: listener pose, positions of moving voices, the backend, then voices that have ended.
  void advance(float unscaledDelta);

  // The latest one-shots started, oldest first (at most kOneShotLogSize), and how many were ever started.
  const std::deque<OneShot>& oneShots() const { return oneShots_; }
  std::uint64_t oneShotsStarted() const { return oneShotsStarted_; }
  void clearOneShots() { oneShots_.clear(); }

  // Enabled sources whose own clip is playing (one-shots aside), in the order they were enabled.
  std::vector<AudioSource*> playingSources() const;
  std::size_t voiceCount() const { return voices_.size(); }
  // The first enabled listener, or null.
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

 private:
  friend class AudioSource;
  friend class AudioListener;

  struct Voice {
    VoiceId id;
    AudioSource* source;
    AudioClipPtr clip;
    bool oneShot;
    float scale;          // one-shots: the volume scale they were started with
    unsigned poseChange;  // the source transform's change count last pushed
  };

  void attach(AudioSource& s);
  void detach(AudioSource& s);
  void attach(AudioListener& l);
  void detach(AudioListener& l);
  // The source's own clip from the start (replacing what it played), or an overlapping one-shot.
  void playMain(AudioSource& s);
  void playOneShot(AudioSource& s, const AudioClipPtr& clip, float volumeScale);
  void stopMain(AudioSource& s);
  void stopAll(AudioSource& s);
  // Pushes the source's settings to its voices.
  void refresh(AudioSource& s);
  void destroyVoiceAt(std::size_t index);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<Voice> voices_;
  std::deque<OneShot> oneShots_;
  std::uint64_t oneShotsStarted_ = 0;
  bool muted_ = false;
  float masterVolume_ = 1.0f;
};

}  // namespace engine
