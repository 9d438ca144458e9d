/*
 * Builds clips from ready samples or from a function that makes them on demand. Ready samples are
 * checked in the constructor, where a bad one throws. Made samples are checked in samples(), where
 * a bad result becomes silence of the promised length, so sampleCount() and length() stay true.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {
namespace {

void checkRate(const std::string& name, int sampleRate) {
  if (sampleRate <= 0)
    throw std::invalid_argument("audio clip '" + name + "': sample rate must be positive, got " +
                                std::to_string(sampleRate));
}

// The index of the first sample that is not finite, or the count.
std::size_t firstNotFinite(const std::vector<float>& samples) {
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (!std::isfinite(samples[i])) return i;
  return samples.size();
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(samples.size()), samples_(std::move(samples)) {
  // The name parameter has been moved from by now, so the checks read name_.
  checkRate(name_, sampleRate_);
  if (const std::size_t i = firstNotFinite(samples_); i != samples_.size())
    throw std::invalid_argument("audio clip '" + name_ + "': sample " + std::to_string(i) + " is not finite");
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t sampleCount,
                     std::function<std::vector<float>()> make)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(sampleCount), make_(std::move(make)) {
  checkRate(name_, sampleRate_);
}

const std::vector<float>& AudioClip::samples() const {
  // Concurrent callers wait for the first one; if make_ throws, the flag stays unset and the next
  // call tries again.
  std::call_once(made_, [this] {
    if (!make_) return;
    std::vector<float> made = make_();
    // Frees whatever the function captured and lets samplesMade() answer true.
    make_ = nullptr;
    if (made.size() != count_ || firstNotFinite(made) != made.size()) {
      log("audio clip '" + name_ + "': made " + std::to_string(made.size()) + " samples, " +
          (made.size() == count_ ? "not all finite" : "not " + std::to_string(count_)) +
          "; it plays silence");
      made.assign(count_, 0.0f);
    }
    samples_ = std::move(made);
  });
  return samples_;
}

}  // namespace engine
