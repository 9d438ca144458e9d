/*
 * Turns a clip description into float samples. Both entry points run validate first, so the
 * rendering code can divide and size buffers without checks of its own. render lets renderNote add
 * each note into one double-precision buffer, folds the extra tail of a seamless loop over its
 * start, and scales the result to the requested peak. Noise is seeded from the description, so
 * equal descriptions give equal samples. synthesize renders at once; synthesizeOnFirstUse hands
 * over the sample count and a callable that renders later.
 */
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

[[noreturn]] void fail(const ClipDescription& clip, const std::string& what) {
  throw std::invalid_argument("clip '" + clip.name + "': " + what);
}

bool finite(float v) {
  return std::isfinite(v);
}

// The explicit finite tests matter: a NaN compares false with everything, so it would slip through
// the range checks alone.
void validate(const ClipDescription& clip) {
  if (clip.sampleRate <= 0) fail(clip, "sample rate must be positive");
  if (!finite(clip.length) || clip.length <= 0.0f) fail(clip, "length must be positive");
  if (std::lround(static_cast<double>(clip.length) * clip.sampleRate) < 1)
    fail(clip, "length is under one sample");
  if (!finite(clip.peak) || clip.peak <= 0.0f || clip.peak > 1.0f) fail(clip, "peak must lie in (0, 1]");
  if (!finite(clip.loopCrossfade) || clip.loopCrossfade < 0.0f)
    fail(clip, "loop cross-fade must not be negative");
  for (std::size_t i = 0; i < clip.notes.size(); ++i) {
    const SynthNote& n = clip.notes[i];
    const std::string at = "note " + std::to_string(i) + ": ";
    if (!finite(n.start) || n.start < 0.0f) fail(clip, at + "start must not be negative");
    if (!finite(n.duration) || n.duration <= 0.0f) fail(clip, at + "duration must be positive");
    if (!finite(n.frequency) || n.frequency <= 0.0f) fail(clip, at + "frequency must be positive");
    if (!finite(n.endFrequency) || n.endFrequency < 0.0f)
      fail(clip, at + "end frequency must not be negative");
    for (const Harmonic& h : n.harmonics)
      if (!finite(h.multiple) || h.multiple <= 0.0f || !finite(h.amplitude))
        fail(clip, at + "harmonics need a positive multiple and a finite amplitude");
    if (!finite(n.toneLevel) || !finite(n.noiseLevel) || !finite(n.gain))
      fail(clip, at + "levels must be finite");
    if (!finite(n.noiseCutoff) || n.noiseCutoff < 0.0f) fail(clip, at + "noise cut-off must not be negative");
    if (!finite(n.tremoloRate) || n.tremoloRate < 0.0f || !finite(n.tremoloDepth) || n.tremoloDepth < 0.0f ||
        n.tremoloDepth > 1.0f)
      fail(clip, at + "tremolo needs a rate >= 0 and a depth in [0, 1]");
    const Envelope& e = n.envelope;
    if (!finite(e.attack) || !finite(e.decay) || !finite(e.release) || !finite(e.sustain) ||
        e.attack < 0.0f || e.decay < 0.0f || e.release < 0.0f || e.sustain < 0.0f || e.sustain > 1.0f)
      fail(clip, at + "envelope times must not be negative and sustain must lie in [0, 1]");
  }
}

// A zero attack or decay skips its branch, so neither divides by zero. With attack 0.002, decay
// 0.33 and sustain 0, t = 0.167 is halfway down the decay and gives 0.5.
double envelopeLevel(const Envelope& e, double t, double duration) {
  double v;
  if (t < e.attack)
    v = t / e.attack;
  else if (t < e.attack + e.decay)
    v = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
  else
    v = e.sustain;
  const double releaseStart = duration - e.release;
  // Scales whatever level the note has reached, so a note released during its decay still ends at
  // 0. A release longer than the note starts part-way down: 0.2 s on a 0.1 s note begins at a
  // factor of 0.5.
  if (e.release > 0.0f && t > releaseStart) v *= std::max(0.0, (duration - t) / e.release);
  return v;
}

// xorshift32: deterministic, cheap, and independent of the engine's game generator.
struct Noise {
  std::uint32_t state;
  // Xorshift maps 0 to 0 for ever, so a zero seed is replaced. The state then stays in 1..2^32-1,
  // which next() maps to just above -1 up to 1.
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

void renderNote(const ClipDescription& clip, const SynthNote& note, std::size_t index, double duration,
                std::vector<double>& mix) {
  const double rate = clip.sampleRate;
  const auto first = static_cast<std::size_t>(std::lround(note.start * rate));
  if (first >= mix.size()) return;
  const std::size_t count =
      std::min<std::size_t>(static_cast<std::size_t>(std::lround(duration * rate)), mix.size() - first);

  std::vector<double> phase(note.harmonics.size(), 0.0);
  // The index gives each note its own noise; two notes on one sequence would add up in step.
  Noise noise(clip.seed ^ static_cast<std::uint32_t>((index + 1) * 0x9e3779b9u));
  double filtered = 0.0;
  double alpha = 1.0, noiseGain = 1.0;
  if (note.noiseCutoff > 0.0f) {
    alpha = 1.0 - std::exp(-kTwoPi * note.noiseCutoff / rate);
    // A one-pole low-pass keeps alpha / (2 - alpha) of white noise's power; give it back.
    noiseGain = std::sqrt((2.0 - alpha) / alpha);
  }
  const bool sweep = note.endFrequency > 0.0f;
  const double nyquist = rate * 0.5;

  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = sweep ? note.frequency * std::pow(note.endFrequency / note.frequency, t / duration)
                           : static_cast<double>(note.frequency);
    double tone = 0.0;
    for (std::size_t h = 0; h < note.harmonics.size(); ++h) {
      const double fh = f * note.harmonics[h].multiple;
      if (fh < nyquist) tone += note.harmonics[h].amplitude * std::sin(phase[h]);
      // Phase is accumulated, not computed from t, so a sweep bends the wave without jumps. It
      // advances even while the partial is muted at or above Nyquist, where it would alias, so the
      // partial comes back in step.
      phase[h] = std::fmod(phase[h] + kTwoPi * fh / rate, kTwoPi);
    }
    double n = 0.0;
    if (note.noiseLevel != 0.0f) {
      const double white = noise.next();
      filtered += alpha * (white - filtered);
      n = filtered * noiseGain;
    }
    double level = note.gain * envelopeLevel(note.envelope, t, duration);
    if (note.tremoloDepth > 0.0f)
      level *= 1.0 - note.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * note.tremoloRate * t));
    mix[first + i] += level * (note.toneLevel * tone + note.noiseLevel * n);
  }
}

}  // namespace

void addSequence(ClipDescription& clip, const SynthNote& pattern, float start, float step,
                 std::initializer_list<float> frequencies) {
  float t = start;
  // The pattern must not be an element of clip.notes, since push_back can move those. A 0.18 s
  // pattern with a 0.2 s step leaves gaps of 0.02 s.
  for (float f : frequencies) {
    SynthNote n = pattern;
    n.start = t;
    n.frequency = f;
    if (n.duration == 0.0f) n.duration = step;
    clip.notes.push_back(std::move(n));
    t += step;
  }
}

namespace {

std::size_t lengthOf(const ClipDescription& clip) {
  return static_cast<std::size_t>(std::lround(clip.length * static_cast<double>(clip.sampleRate)));
}

std::vector<float> render(const ClipDescription& clip) {
  const double rate = clip.sampleRate;
  const std::size_t length = lengthOf(clip);
  const std::size_t tail =
      clip.seamlessLoop ? std::min<std::size_t>(
                              static_cast<std::size_t>(std::lround(clip.loopCrossfade * rate)), length / 2)
                        : 0;
  std::vector<double> mix(length + tail, 0.0);

  // Half a sample of tolerance, so float rounding in start + duration doesn't stop a note that
  // reaches the end from carrying on through the tail, release included.
  const double endSlack = 0.5 / rate;
  for (std::size_t i = 0; i < clip.notes.size(); ++i) {
    const SynthNote& note = clip.notes[i];
    double duration = note.duration;
    if (tail > 0 && note.start + note.duration >= clip.length - endSlack) duration += tail / rate;
    renderNote(clip, note, i, duration, mix);
  }

  // Fold the tail over the start: sample 0 continues exactly where the last sample leaves off.
  for (std::size_t i = 0; i < tail; ++i) {
    // mix[length] is the sample after the last one kept, and it replaces mix[0] outright; by i =
    // tail / 2 both count equally.
    const double w = static_cast<double>(i) / static_cast<double>(tail);
    mix[i] = mix[i] * w + mix[length + i] * (1.0 - w);
  }
  mix.resize(length);

  // Measured after the fold, so the peak holds for the samples kept. Silence gets scale 0 in place
  // of a division by zero.
  double loudest = 0.0;
  for (double s : mix) loudest = std::max(loudest, std::fabs(s));
  const double scale = loudest > 0.0 ? clip.peak / loudest : 0.0;
  std::vector<float> samples(length);
  for (std::size_t i = 0; i < length; ++i) samples[i] = static_cast<float>(mix[i] * scale);
  return samples;
}

}  // namespace

AudioClipPtr synthesize(const ClipDescription& clip) {
  validate(clip);
  return std::make_shared<const AudioClip>(clip.name, clip.sampleRate, render(clip));
}

// Bad input throws here, not at first playback. The lambda copies the description, so the caller
// may pass a temporary, and the count from lengthOf equals what render returns.
AudioClipPtr synthesizeOnFirstUse(const ClipDescription& clip) {
  validate(clip);
  return std::make_shared<const AudioClip>(clip.name, clip.sampleRate, lengthOf(clip),
                                           [clip] { return render(clip); });
}

}  // namespace engine
