#pragma once
// A sound as the engine plays it: mono float samples at a sample rate. Clips are immutable once built and
// shared between every source that plays them. A clip may make its samples on first use: its name, rate and
// length are known at once, and a run that never hears it (headless, muted) never pays for them.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Throws std::invalid_argument for a sample rate that is not positive or a sample that is not finite.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  // `sampleCount` samples made by `make` on the first call to samples() (once, thread-safe). Made samples
  // that are not finite, or not as many as promised, are logged and replaced by silence of that length.
  AudioClip(std::string name, int sampleRate, std::size_t sampleCount,
            std::function<std::vector<float>()> make);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const;
  std::size_t sampleCount() const { return count_; }
  float length() const { return static_cast<float>(count_) / static_cast<float>(sampleRate_); }
  bool samplesMade() const { return !make_; }

 private:
  std::string name_;
  int sampleRate_;
  std::size_t count_;
  mutable std::once_flag made_;
  mutable std::function<std::vector<float>()> make_;
  mutable std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
