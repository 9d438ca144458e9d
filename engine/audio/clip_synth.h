#pragma once
// A small synthesiser, so the game's sounds need no asset files. A clip is described as notes on a
// timeline; each note is a tone (a fundamental with harmonics, optionally sweeping in pitch) and/or
// filtered noise, shaped by an ADSR envelope and an optional tremolo. The mix is normalised to a peak.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Level over a note: rises 0 -> 1 over `attack`, falls to `sustain` over `decay`, holds, and falls to 0
// over the last `release` seconds of the note. Times in seconds, sustain a level in 0..1.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.01f;
};

// A partial at `multiple` times the note's frequency.
struct Harmonic {
  float multiple = 1.0f;
  float amplitude = 1.0f;
};

struct SynthNote {
  float start = 0.0f;     // seconds into the clip
  float duration = 0.1f;  // seconds, release included
  float frequency = 440.0f;
  float endFrequency = 0.0f;  // > 0: the pitch sweeps exponentially to it over the note
  std::vector<Harmonic> harmonics = std::vector<Harmonic>(1);  // the fundamental alone; empty: noise only
  float toneLevel = 1.0f;
  float noiseLevel = 0.0f;
  float noiseCutoff = 0.0f;   // Hz of a one-pole low-pass on the noise; 0 leaves it white
  float tremoloRate = 0.0f;   // Hz of an amplitude wobble
  float tremoloDepth = 0.0f;  // 0..1
  float gain = 1.0f;
  Envelope envelope;
};

struct ClipDescription {
  std::string name;
  float length = 1.0f;  // seconds
  int sampleRate = 22050;
  float peak = 0.9f;  // the loudest sample after normalisation (0 < peak <= 1)
  // A seamless loop: the sound runs on past the end and that tail is cross-faded into the start, so the
  // last sample leads smoothly into the first. A note that reaches the end carries on through the tail.
  bool seamlessLoop = false;
  float loopCrossfade = 0.05f;  // seconds
  std::uint32_t seed = 1;       // noise is deterministic per description
  std::vector<SynthNote> notes{};
};

// Appends one note per frequency, back to back from `start`, each `step` seconds apart and shaped like
// `pattern` (its start and frequency are replaced; its duration is kept unless it is 0, meaning `step`).
void addSequence(ClipDescription& clip, const SynthNote& pattern, float start, float step,
                 std::initializer_list<float> frequencies);

// Renders a description. Throws std::invalid_argument for a non-positive length or sample rate, a peak
// outside (0, 1], or a note with a negative start, a non-positive duration or frequency, or a non-finite
// value.
AudioClipPtr synthesize(const ClipDescription& clip);
// The same clip, checked now and rendered on its first use.
AudioClipPtr synthesizeOnFirstUse(const ClipDescription& clip);

}  // namespace engine
