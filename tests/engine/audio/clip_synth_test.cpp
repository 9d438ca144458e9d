/*
 * Checks clip synthesis by measuring the samples it renders, since a waveform can't be compared
 * with a fixed answer by eye. Small helpers reduce a sample array to a loudness, a count of zero
 * crossings or a largest step, and the tests hold these against values worked out from the
 * description. One group goes through the ready-made clips by name, for length, range, sharing and
 * loop seams. The other builds descriptions by hand and covers pitch, envelope, sequences,
 * rendering on first use and the input that must be refused.
 */
#include "engine/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/audio/generated_clips.h"
#include "engine/core/log.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

// The squares are summed in double, so that small ones are not lost over a long clip. The array
// must not be empty, as the mean would be 0 / 0.
float rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return static_cast<float>(std::sqrt(sum / double(s.size())));
}

// Looks at neighbouring samples within [from, to), and to must not exceed the size. Zero counts as
// positive, so -1, 0, 1 is one crossing and not two.
int zeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
  return n;
}

// The largest jump between neighbours measures how rough a sound is by itself; fewer than two
// samples give 0.
float largestStep(const std::vector<float>& s) {
  float m = 0;
  for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

// The name is the key for the lookup and also the suffix of the test's name, so it must be unique
// and made of characters gtest accepts there.
struct GeneratedCase {
  const char* name;
  float length;
};

class GeneratedClip : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(GeneratedClip, IsAudibleWithinRangeAndOfItsLength) {
  const GeneratedCase& c = GetParam();
  AudioClipPtr clip = GeneratedClips::get(c.name);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), c.name);
  // A clip holds whole samples, so its length may differ from the asked one by up to one sample
  // period.
  EXPECT_NEAR(clip->length(), c.length, 1.0f / clip->sampleRate());
  EXPECT_GT(rms(clip->samples()), 0.05f);
  // ASSERT stops at the first bad sample instead of reporting thousands. Written as a range that
  // must hold, the condition also fails for NaN.
  for (float s : clip->samples()) ASSERT_TRUE(s >= -1.0f && s <= 1.0f) << s;
  // Compares pointers, not contents: the second lookup must return the same object.
  EXPECT_EQ(GeneratedClips::get(c.name), clip) << "generated once and shared";
}

INSTANTIATE_TEST_SUITE_P(All, GeneratedClip,
                         ::testing::Values(GeneratedCase{"engine", 1.0f}, GeneratedCase{"horn", 1.4f},
                                           GeneratedCase{"blast", 1.6f}, GeneratedCase{"gameover", 1.3f},
                                           GeneratedCase{"coin", 0.45f}, GeneratedCase{"click", 0.04f},
                                           GeneratedCase{"splash", 0.9f}, GeneratedCase{"ambience", 4.0f},
                                           GeneratedCase{"harbour_music", 8.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(GeneratedClips, NamesListsEveryClipAndUnknownNamesGiveNull) {
  // Matches the nine cases above; a new clip needs a case there and a new count here.
  EXPECT_EQ(GeneratedClips::names().size(), 9u);
  testing_support::LogCapture quiet;
  EXPECT_EQ(GeneratedClips::get("foghorn"), nullptr);
}

// A loop that jumps from its last sample to its first clicks; the seam must be no rougher than the sound.
TEST(GeneratedClips, LoopingClipsJoinWithoutAClick) {
  for (const char* name : {"engine", "ambience"}) {
    AudioClipPtr clip = GeneratedClips::get(name);
    const auto& s = clip->samples();
    const float seam = std::fabs(s.front() - s.back());
    // Two limits, because a rough sound has large steps of its own and would let a large seam pass
    // the first one.
    EXPECT_LE(seam, largestStep(s)) << name;
    EXPECT_LT(seam, 0.05f) << name;
  }
}

TEST(ClipSynth, ToneHasItsPitchAndSweepsWhereAsked) {
  ClipDescription d{.name = "a", .length = 1.0f, .sampleRate = 44100};
  SynthNote n;
  n.duration = 1.0f;
  n.frequency = 441.0f;
  d.notes.push_back(n);
  AudioClipPtr steady = synthesize(d);
  ASSERT_EQ(steady->sampleCount(), 44100u);
  // A sine crosses zero twice per cycle, so 441 cycles in the second give about 882 crossings; the
  // 4 allows for the ends.
  EXPECT_NEAR(zeroCrossings(steady->samples(), 0, 44100), 2 * 441, 4);

  d.notes[0].endFrequency = 220.5f;  // an octave down over the note
  AudioClipPtr falling = synthesize(d);
  const int early = zeroCrossings(falling->samples(), 0, 22050);
  const int late = zeroCrossings(falling->samples(), 22050, 44100);
  // Falling from 441 to 220.5 Hz, the first half averages about 1.4 times the frequency of the
  // second, whether the sweep is linear or exponential. The factor 1.3 leaves room for counting
  // errors.
  EXPECT_GT(early, late * 1.3);
}

TEST(ClipSynth, EnvelopeShapesTheNoteAndTheMixIsNormalised) {
  ClipDescription d{.name = "env", .length = 1.0f, .peak = 0.5f};
  SynthNote n;
  n.duration = 1.0f;
  n.frequency = 200.0f;
  // Over the 1 s note this gives attack to 0.2 s, decay to 0.4 s, sustain to 0.8 s and release to
  // 1.0 s: the release lies inside the duration. The window from 0.45 to 0.75 below therefore sees
  // sustain alone, at 0.5 x 0.5 = 0.25.
  n.envelope = {.attack = 0.2f, .decay = 0.2f, .sustain = 0.5f, .release = 0.2f};
  d.notes.push_back(n);
  AudioClipPtr clip = synthesize(d);
  const auto& s = clip->samples();
  // Largest magnitude between a and b, in seconds. The end is exclusive, so b = 1 stays within the
  // 1 s clip.
  auto peakIn = [&](float a, float b) {
    float m = 0;
    for (auto i = std::size_t(a * clip->sampleRate()); i < std::size_t(b * clip->sampleRate()); ++i)
      m = std::max(m, std::fabs(s[i]));
    return m;
  };
  EXPECT_NEAR(peakIn(0, 1), 0.5f, 1e-4f);
  EXPECT_LT(peakIn(0, 0.02f), 0.1f);                // attack starts from silence
  EXPECT_NEAR(peakIn(0.45f, 0.75f), 0.25f, 0.02f);  // sustain at half the peak
  EXPECT_LT(peakIn(0.99f, 1.0f), 0.02f);            // released to silence
}

TEST(ClipSynth, SequencePlacesNotesBackToBack) {
  ClipDescription d{.name = "seq", .length = 1.0f};
  SynthNote pattern;
  // A duration of 0 makes each note last one step, here 0.25 s. Note i starts at 0.1 + i x 0.25,
  // so the third starts at 0.6.
  pattern.duration = 0.0f;
  addSequence(d, pattern, 0.1f, 0.25f, {100.0f, 200.0f, 300.0f});
  ASSERT_EQ(d.notes.size(), 3u);
  EXPECT_FLOAT_EQ(d.notes[2].start, 0.6f);
  EXPECT_FLOAT_EQ(d.notes[2].frequency, 300.0f);
  EXPECT_FLOAT_EQ(d.notes[1].duration, 0.25f);
}

// A clip rendered on first use knows its length at once and plays the same samples as one rendered at once;
// a maker that breaks its promise gives silence of the promised length, not a crash.
TEST(ClipSynth, OnFirstUseRendersTheSameClipWhenFirstPlayed) {
  ClipDescription d{.name = "later", .length = 0.25f};
  SynthNote note;
  note.duration = 0.2f;
  note.frequency = 330.0f;
  d.notes.push_back(note);
  AudioClipPtr now = synthesize(d);
  AudioClipPtr later = synthesizeOnFirstUse(d);
  // Must be asked before samples() is called below, as that call does the rendering.
  EXPECT_FALSE(later->samplesMade());
  EXPECT_EQ(later->sampleCount(), now->sampleCount());
  EXPECT_FLOAT_EQ(later->length(), now->length());
  EXPECT_EQ(later->samples(), now->samples());
  EXPECT_TRUE(later->samplesMade());

  // Promises 10 samples but makes 3. The three ones are dropped as a whole rather than padded, so
  // all 10 samples are zero.
  AudioClip broken("broken", 100, 10, [] { return std::vector<float>(3, 1.0f); });
  EXPECT_EQ(broken.samples(), std::vector<float>(10, 0.0f));
}

TEST(ClipSynth, SilentDescriptionGivesSilenceNotNoise) {
  // Without notes the mix has a peak of 0, and scaling it to the asked peak must not divide by
  // that: 0 / 0 would fill the clip with NaN, which fails the comparison below.
  AudioClipPtr clip = synthesize({.name = "quiet", .length = 0.1f});
  EXPECT_EQ(rms(clip->samples()), 0.0f);
}

TEST(ClipSynth, RejectsBadDescriptions) {
  // Starts from a description with one default note and lets the caller spoil one field of it, so
  // each case names just what is wrong.
  auto withNote = [](auto change) {
    ClipDescription d{.name = "bad", .length = 1.0f};
    d.notes.emplace_back();
    change(d.notes.back());
    return d;
  };
  // NAN has its own case because it is false in every ordering comparison, so a plain test for
  // length <= 0 would let it through.
  const ClipDescription cases[] = {
      {.name = "bad", .length = 0.0f},
      {.name = "bad", .length = 1.0f, .sampleRate = 0},
      {.name = "bad", .length = 1.0f, .peak = 1.5f},
      {.name = "bad", .length = NAN},
      withNote([](SynthNote& n) { n.duration = 0.0f; }),
      withNote([](SynthNote& n) { n.frequency = -5.0f; }),
      withNote([](SynthNote& n) { n.start = -1.0f; }),
      withNote([](SynthNote& n) { n.envelope.sustain = 2.0f; }),
      withNote([](SynthNote& n) { n.tremoloDepth = 1.5f; }),
      withNote([](SynthNote& n) {
        n.harmonics = {{0.0f, 1.0f}};
      }),
  };
  for (const ClipDescription& d : cases) EXPECT_THROW(synthesize(d), std::invalid_argument);
}

TEST(AudioClip, RejectsBadSampleRateAndSamples) {
  EXPECT_THROW(AudioClip("x", 0, {0.0f}), std::invalid_argument);
  EXPECT_THROW(AudioClip("x", 8000, {0.0f, INFINITY}), std::invalid_argument);
  EXPECT_FLOAT_EQ(AudioClip("x", 8000, std::vector<float>(4000)).length(), 0.5f);
}

}  // namespace
