/*
 * Tests the OpenAL backend by listening to what it renders. Most tests use a loopback device,
 * whose time moves only when the test asks for samples, so levels and places can be checked
 * without waiting; they are skipped where no such device opens. Voices are created straight on the
 * backend, render() pulls samples and advances the backend, and the RMS level per channel shows
 * volume, mute, side and distance. Other tests cover the fallback to silence, a real-time run on a
 * null output, and the full path from a source in a world down to the device.
 */
#include "engine/audio/openal_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

// openal-soft reads its configuration once, at its first call: tests that open a default device get the
// output that plays into nothing, so no test ever sounds on a developer's speakers. A setting already in
// the environment wins.
[[maybe_unused]] const bool kNullDriver = [] {
  // Runs while the globals are initialised, before main() starts a test, and so ahead of the first
  // OpenAL call. The final 0 tells setenv to leave an existing value alone.
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  return true;
}();

// Sample rate of the loopback output. The clips are made at 22050 by default, so the device also
// resamples them.
constexpr int kRate = 48000;

AudioClipPtr sine(const char* name, float seconds, float frequency = 440.0f, int rate = 22050) {
  std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = 0.5f * std::sin(2.0f * 3.14159265f * frequency * static_cast<float>(i) / static_cast<float>(rate));
  return std::make_shared<const AudioClip>(name, rate, std::move(s));
}

VoiceParams params(AudioClipPtr clip) {
  VoiceParams p;
  p.clip = std::move(clip);
  return p;
}

struct Levels {
  float left = 0.0f;
  float right = 0.0f;
  // RMS over both channels: equal levels give that same level, while a sound on one side alone
  // gives about 0.71 of it.
  float both() const { return std::sqrt((left * left + right * right) / 2.0f); }
};

using testing_support::LogCapture;

// A device that renders into memory: time passes only as the test renders.
class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    al = OpenAlBackend::openLoopback(kRate, &why);
    // A skip in SetUp() keeps the test body from running, so the tests may use al without checking
    // it for null.
    if (!al) GTEST_SKIP() << "no OpenAL loopback device: " << why;
  }

  // Renders `seconds` and returns the RMS level of each channel over the last `window` seconds of it (the
  // first milliseconds of a sound fade in).
  Levels render(float seconds, float window = -1.0f) {
    const int frames = static_cast<int>(seconds * kRate);
    // The output is interleaved stereo: frame i has left at 2i and right at 2i + 1.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    EXPECT_TRUE(al->renderLoopback(out.data(), frames));
    // A negative window measures everything that was rendered; one longer than the render is cut
    // to its start.
    const int from = window < 0.0f ? 0 : std::max(0, frames - static_cast<int>(window * kRate));
    Levels l;
    for (int i = from; i < frames; ++i) {
      l.left += out[std::size_t(i) * 2] * out[std::size_t(i) * 2];
      l.right += out[std::size_t(i) * 2 + 1] * out[std::size_t(i) * 2 + 1];
    }
    // At least 1, so that rendering nothing gives level 0 instead of a division by zero.
    const float n = static_cast<float>(std::max(frames - from, 1));
    l.left = std::sqrt(l.left / n);
    l.right = std::sqrt(l.right / n);
    // Gives the backend its own tick after the samples, for the same number of seconds, so one
    // call moves both the device and the backend's upkeep.
    al->advance(seconds);
    return l;
  }

  // Null once a test has moved it into an AudioSystem; render() can't be used after that.
  std::unique_ptr<OpenAlBackend> al;
};

TEST(OpenAlFallback, NoDeviceGivesTheSilentBackendAndOneLogLine) {
  LogCapture log;
  std::unique_ptr<AudioBackend> backend = openAudioBackend("Trawler test: no such device");
  ASSERT_NE(backend, nullptr);
  // Looks at the type without taking ownership; the backend itself is moved into the audio system
  // further down.
  auto* silent = dynamic_cast<SilentBackend*>(backend.get());
  ASSERT_NE(silent, nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no such device"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("without sound"), std::string::npos) << log.lines[0];

  // The game goes on exactly as headless: voices are kept and run their course.
  AudioSystem audio(std::move(backend));
  World world;
  world.services().audio = &audio;
  auto& source = world.createObject("Main Camera").addComponent<AudioSource>();
  source.playOneShot(sine("horn", 0.5f));
  EXPECT_EQ(audio.voiceCount(), 1u);
  audio.advance(0.6f);
  EXPECT_EQ(audio.voiceCount(), 0u);
  world.clear();
  // Playing, ending and clearing must add nothing to the log: the missing device is reported once,
  // not for each sound.
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(OpenAlFallback, OpeningANamedDeviceThatIsNotThereSaysWhich) {
  std::string why;
  EXPECT_EQ(OpenAlBackend::open("Trawler test: no such device", &why), nullptr);
  // open() itself does not fall back. It returns null and leaves the reason, with the device's
  // name in quotes, to the caller.
  EXPECT_NE(why.find("'Trawler test: no such device'"), std::string::npos) << why;
}

TEST(OpenAlDevice, TheNullOutputPlaysAVoiceToItsEndInRealTime) {
  std::string why;
  auto al = OpenAlBackend::open("", &why);
  if (!al) GTEST_SKIP() << "openal-soft opens no output device here: " << why;
  const AudioClipPtr clip = sine("coin", 0.05f);
  const VoiceId v = al->createVoice(params(clip));
  ASSERT_NE(v, kNoVoice);
  EXPECT_TRUE(al->voicePlaying(v));
  // The null output plays in real time, so the test has to wait. The deadline turns a voice that
  // never ends into a failure instead of a hang, and the steady clock is not moved by changes of
  // the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (al->voicePlaying(v) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(al->voicePlaying(v)) << "a 50 ms clip still plays after 5 s on " << al->deviceName();
  // An ended voice stays at the clip's full length until it is destroyed, whereas a source that
  // has ended reports time 0.
  EXPECT_FLOAT_EQ(al->voiceTime(v), clip->length());
  al->destroyVoice(v);
  EXPECT_EQ(al->voiceCount(), 0u);
}

struct LevelCase {
  const char* name;
  float volume;
  bool voiceMuted;
  float master;
  bool masterMuted;
  float expected;  // relative to a voice at full volume
};

// Takes the parameter through WithParamInterface, because the fixture already derives from Test
// and TestWithParam would bring in a second Test base.
class LoopbackLevels : public Loopback, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LoopbackLevels, VolumeMuteAndMasterScaleWhatIsHeard) {
  const LevelCase& c = GetParam();
  const AudioClipPtr clip = sine("tone", 1.0f);
  const VoiceId reference = al->createVoice(params(clip));
  // Measured before the master settings are changed. Dividing by it cancels the clip's own level
  // and the device's gain, so the table can hold plain factors such as 0.5 x 0.5 = 0.25.
  const float full = render(0.2f, 0.1f).both();
  ASSERT_GT(full, 0.1f);
  al->destroyVoice(reference);
  // Lets the destroyed voice die away, so that none of it is left in the next measurement.
  render(0.05f);

  VoiceParams p = params(clip);
  p.volume = c.volume;
  p.muted = c.voiceMuted;
  al->setMasterVolume(c.master);
  al->setMasterMuted(c.masterMuted);
  const VoiceId v = al->createVoice(p);
  const float heard = render(0.2f, 0.1f).both();
  EXPECT_NEAR(heard / full, c.expected, 0.03f);
  // Muted, the voice still plays on (and unmuting brings it back where it is).
  EXPECT_TRUE(al->voicePlaying(v));
  EXPECT_NEAR(al->voiceTime(v), 0.2f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopbackLevels,
                         ::testing::Values(LevelCase{"Full", 1.0f, false, 1.0f, false, 1.0f},
                                           LevelCase{"Half", 0.5f, false, 1.0f, false, 0.5f},
                                           LevelCase{"VoiceMuted", 1.0f, true, 1.0f, false, 0.0f},
                                           LevelCase{"MasterHalf", 1.0f, false, 0.5f, false, 0.5f},
                                           LevelCase{"MasterMuted", 1.0f, false, 1.0f, true, 0.0f},
                                           LevelCase{"BothHalf", 0.5f, false, 0.5f, false, 0.25f}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Loopback, AVoiceEndsWithItsClipUnlessItLoops) {
  const AudioClipPtr clip = sine("horn", 0.3f);
  const VoiceId once = al->createVoice(params(clip));
  VoiceParams looping = params(clip);
  looping.loop = true;
  const VoiceId loop = al->createVoice(looping);
  VoiceParams fast = params(clip);
  // At double rate the 0.3 s clip lasts 0.15 s. After 0.1 s the voice stands at 0.2 in the clip,
  // because voice time counts clip seconds and not elapsed ones.
  fast.pitch = 2.0f;
  const VoiceId twice = al->createVoice(fast);

  render(0.1f);
  EXPECT_NEAR(al->voiceTime(once), 0.1f, 0.01f);
  EXPECT_NEAR(al->voiceTime(twice), 0.2f, 0.01f);
  render(0.1f);  // 0.2 s: the double-speed voice has reached its end
  EXPECT_FALSE(al->voicePlaying(twice));
  EXPECT_TRUE(al->voicePlaying(once));
  render(0.2f);  // 0.4 s
  EXPECT_FALSE(al->voicePlaying(once));
  EXPECT_FLOAT_EQ(al->voiceTime(once), 0.3f);
  EXPECT_TRUE(al->voicePlaying(loop));
  // 0.4 s have been rendered, one full round of 0.3 and 0.1 of the next.
  EXPECT_NEAR(al->voiceTime(loop), 0.1f, 0.01f);
  EXPECT_GT(render(0.1f).both(), 0.1f);  // the loop alone still sounds
}

TEST_F(Loopback, APausedVoiceIsSilentAndResumesWhereItWas) {
  VoiceParams p = params(sine("engine", 1.0f));
  // Paused from its creation, so the voice must not sound even for a moment, and its time stays at
  // 0.
  p.paused = true;
  const VoiceId v = al->createVoice(p);
  EXPECT_LT(render(0.1f).both(), 1e-4f);
  EXPECT_TRUE(al->voicePlaying(v));  // paused counts as playing
  EXPECT_FLOAT_EQ(al->voiceTime(v), 0.0f);
  p.paused = false;
  al->updateVoice(v, p);
  EXPECT_GT(render(0.1f, 0.05f).both(), 0.1f);
  p.paused = true;
  al->updateVoice(v, p);
  // The exact place is read after pausing and must be unchanged after another 0.2 s of rendering,
  // so there is no tolerance for drift.
  const float at = al->voiceTime(v);
  EXPECT_NEAR(at, 0.1f, 0.01f);
  render(0.2f);
  EXPECT_FLOAT_EQ(al->voiceTime(v), at);
}

struct PlaceCase {
  const char* name;
  // Offset from the listener, not a place in the world; the test adds the listener's position.
  glm::vec3 source;
  float blend;
  glm::vec3 listenerForward;
  int louder;  // -1 left, 0 even, 1 right
};

class LoopbackPlaces : public Loopback, public ::testing::WithParamInterface<PlaceCase> {};

// The table fixes the axes: facing +z, the listener has +x on the right, and facing +x it has +z
// on the left. With y up that is left-handed, while OpenAL's own coordinates are right-handed, so
// a change to how poses are passed on can swap the sides.
TEST_P(LoopbackPlaces, PositionedVoicesSoundFromTheirSideOfTheListener) {
  const PlaceCase& c = GetParam();
  ListenerPose pose;
  // Away from the origin, so that a backend which ignored the listener's position would hear the
  // sources in the wrong place.
  pose.position = {100.0f, 0.0f, 100.0f};
  pose.forward = c.listenerForward;
  al->setListener(pose);
  VoiceParams p = params(sine("engine", 1.0f));
  // At blend 0 the position must have no effect: the last case sits 5 to the side and still sounds
  // even.
  p.spatialBlend = c.blend;
  p.position = pose.position + c.source;
  al->createVoice(p);
  const Levels l = render(0.2f, 0.1f);
  ASSERT_GT(l.both(), 0.05f);
  if (c.louder == 0) {
    EXPECT_NEAR(l.left / l.right, 1.0f, 0.05f);
  } else if (c.louder > 0) {
    // The factor 1.5 asks for a clear difference but does not tie the test to one panning law.
    EXPECT_GT(l.right, 1.5f * l.left);
  } else {
    EXPECT_GT(l.left, 1.5f * l.right);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopbackPlaces,
    ::testing::Values(PlaceCase{"Starboard", {5, 0, 0}, 1.0f, {0, 0, 1}, 1},
                      PlaceCase{"Port", {-5, 0, 0}, 1.0f, {0, 0, 1}, -1},
                      PlaceCase{"StarboardSeenTurnedAround", {5, 0, 0}, 1.0f, {0, 0, -1}, -1},
                      PlaceCase{"AheadOfAListenerFacingEast", {0, 0, 5}, 1.0f, {1, 0, 0}, -1},
                      PlaceCase{"Ahead", {0, 0, 5}, 1.0f, {0, 0, 1}, 0},
                      PlaceCase{"NotPositioned", {5, 0, 0}, 0.0f, {0, 0, 1}, 0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Loopback, PositionedVoicesFadeBeyondTheReferenceDistance) {
  const AudioClipPtr clip = sine("engine", 1.0f);
  auto levelAt = [&](float distance) {
    VoiceParams p = params(clip);
    p.spatialBlend = 1.0f;
    p.position = {0.0f, 0.0f, distance};
    const VoiceId v = al->createVoice(p);
    const float level = render(0.2f, 0.1f).both();
    al->destroyVoice(v);
    render(0.05f);
    return level;
  };
  const float near = levelAt(OpenAlBackend::kReferenceDistance / 2.0f);
  EXPECT_NEAR(levelAt(OpenAlBackend::kReferenceDistance) / near, 1.0f, 0.03f);
  // Beyond the reference distance the level falls as reference / distance, so four times as far
  // gives 1/4. Closer than that it does not rise, which is why half the distance serves as the
  // full level.
  EXPECT_NEAR(levelAt(OpenAlBackend::kReferenceDistance * 4.0f) / near, 0.25f, 0.02f);
}

TEST_F(Loopback, AClipBecomesOneBufferSharedUntilTheClipIsGone) {
  AudioClipPtr clip = sine("coin", 0.1f);
  const VoiceId a = al->createVoice(params(clip));
  const VoiceId b = al->createVoice(params(clip));
  EXPECT_EQ(al->bufferCount(), 1u);
  al->destroyVoice(a);
  al->destroyVoice(b);
  // Gives the backend a tick in which it could release buffers; this one must stay, as the test
  // still holds the clip.
  render(0.01f);
  EXPECT_EQ(al->bufferCount(), 1u);  // the clip lives on and will be played again
  al->createVoice(params(clip));
  EXPECT_EQ(al->bufferCount(), 1u);
  // The clip is a temporary, so once this statement ends the test holds no reference to it.
  // Destroying the voice then lets its buffer go, and the count returns to 1 after the next tick.
  const VoiceId c = al->createVoice(params(sine("horn", 0.1f)));  // its clip is gone once the voice is
  EXPECT_EQ(al->bufferCount(), 2u);
  al->destroyVoice(c);
  render(0.01f);
  EXPECT_EQ(al->bufferCount(), 1u);
}

// The whole path as a game uses it: a source and a listener in a world, the system over the device.
TEST_F(Loopback, TheAudioSystemPlaysSourcesAndDropsEndedOneShots) {
  // Taken before the move, which leaves al null. The audio system owns the device from here on, so
  // the pointer is good for as long as audio lives.
  auto* device = al.get();
  AudioSystem audio(std::move(al));
  World world;
  world.services().audio = &audio;
  auto& camera = world.createObject("Main Camera");
  camera.addComponent<AudioListener>();
  auto& source = camera.addComponent<AudioSource>();
  source.setClip(sine("ambience", 1.0f));
  source.setLoop(true);
  source.play();
  source.playOneShot(sine("horn", 0.2f), 0.5f);
  EXPECT_EQ(audio.voiceCount(), 2u);
  // Room for 0.1 s: 48000 / 10 frames of two channels, 9600 floats.
  std::vector<float> out(std::size_t(kRate) * 2 / 10);
  for (int i = 0; i < 3; ++i) {
    // Rendering comes first because it is what moves the device's time; advance() can then see
    // that a voice has ended and drop it. Three rounds make 0.3 s, enough for the 0.2 s horn.
    device->renderLoopback(out.data(), kRate / 10);
    audio.advance(0.1f);
  }
  EXPECT_EQ(audio.voiceCount(), 1u);  // the horn has ended, the ambience loops on
  EXPECT_TRUE(source.isPlaying());
  audio.setMuted(true);
  device->renderLoopback(out.data(), kRate / 10);  // the device fades to silence rather than click
  // Overwrites the first block, which holds the fade, so the peak is taken from the second block
  // alone.
  device->renderLoopback(out.data(), kRate / 10);
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::abs(s));
  EXPECT_LT(peak, 1e-4f);
  EXPECT_TRUE(source.isPlaying());
  world.clear();
  EXPECT_EQ(device->voiceCount(), 0u);
}

}  // namespace
