#pragma once
// A sound as the engine plays it: mono float samples at a sample rate. Clips are immutable once built and
// shared between every source that plays them.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Throws std::invalid_argument for a sample rate that is not positive or a sample that is not finite.
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  std::size_t sampleCount() const { return samples_.size(); }
  float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
