/*
 * Drives audio sources through a world and an audio system that sits on a silent backend, and
 * checks the outcome both at the source and in the voices that reach the backend. The fixture
 * registers the system as the world's service, and run() steps world and sound together in fixed
 * slices, so a playing voice's place follows from the seconds run. Settings and positions travel
 * from the source through the system to the voice, where the tests compare them with what was
 * asked. The last two tests build their own world, to cover a missing service and one that goes
 * away before its sources.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// At 1000 samples a second a length turns into whole samples, so 0.5 s gives 500. The samples are
// a constant 0.5 because these tests look at timing and parameters, not at the waveform.
AudioClipPtr tone(const char* name, float seconds) {
  return std::make_shared<const AudioClip>(name, 1000, std::vector<float>(std::size_t(seconds * 1000), 0.5f));
}

class Audio : public ::testing::Test {
 protected:
  Audio() { world.services().audio = &audio; }

  // As the engine owner runs it: the world's frame, then sound.
  void run(float seconds, float dt = 0.05f) {
    // The step count is rounded, not truncated: 0.95 / 0.05 may come out just under 19 in float,
    // and a lost step would shift the times the tests expect.
    for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) {
      world.frame(dt);
      audio.advance(dt);
    }
  }
  AudioSource& source(const char* name, AudioClipPtr clip = nullptr, bool loop = false) {
    // The object is active, so the component is enabled before it has a clip and playing on enable
    // finds nothing to play. The tests therefore call play() themselves.
    auto& s = world.createObject(name).addComponent<AudioSource>();
    s.setClip(std::move(clip));
    s.setLoop(loop);
    return s;
  }

  // A plain pointer for looking into the backend; audio owns the object through the unique_ptr
  // built below. Members are initialised in declaration order, so this one must stay above audio.
  SilentBackend* silent = new SilentBackend;
  AudioSystem audio{std::unique_ptr<AudioBackend>(silent)};
  World world;  // destroyed before the service, as the engine owner does it
};

TEST_F(Audio, OneShotsOverlapAndNeverCutTheSourcesOwnClip) {
  AudioClipPtr horn = tone("horn", 1.0f);
  AudioSource& cam = source("Main Camera", tone("ambience", 4.0f), true);
  cam.play();
  run(0.5f);
  cam.playOneShot(horn, 0.5f);
  run(0.2f);
  cam.playOneShot(horn, 0.5f);
  run(0.1f);

  ASSERT_EQ(audio.oneShots().size(), 2u);
  for (const AudioSystem::OneShot& o : audio.oneShots()) {
    EXPECT_EQ(o.clip, "horn");
    EXPECT_FLOAT_EQ(o.volume, 0.5f);
    EXPECT_EQ(o.source, "Main Camera");
  }
  EXPECT_NEAR(audio.oneShots()[1].time - audio.oneShots()[0].time, 0.2, 1e-4);
  // Three voices sound together: the loop and both horns, the first one further along.
  auto voices = silent->voicesOf("Main Camera");
  ASSERT_EQ(voices.size(), 3u);
  // The horns started at 0.5 s and 0.7 s, so at 0.8 s they stand at 0.3 and 0.1. The indexes rely
  // on voicesOf() listing the voices in the order they were started, the loop first.
  EXPECT_NEAR(voices[1]->time, 0.3f, 1e-4f);
  EXPECT_NEAR(voices[2]->time, 0.1f, 1e-4f);
  EXPECT_TRUE(cam.isPlaying());
  EXPECT_NEAR(cam.time(), 0.8f, 1e-4f);

  run(1.0f);  // both horns have ended and are gone; the loop plays on
  EXPECT_EQ(silent->voicesOf("Main Camera").size(), 1u);
  EXPECT_TRUE(cam.isPlaying());
}

TEST_F(Audio, OneShotVolumeIsTheSourcesTimesTheScale) {
  AudioSource& s = source("s");
  s.setVolume(0.5f);
  s.playOneShot(tone("coin", 0.5f), 0.3f);
  ASSERT_EQ(audio.oneShots().size(), 1u);
  EXPECT_FLOAT_EQ(audio.oneShots()[0].volume, 0.15f);
  s.playOneShot(nullptr, 1.0f);  // a missing clip plays nothing
  EXPECT_EQ(audio.oneShotsStarted(), 1u);
}

TEST_F(Audio, VolumeIsKeptAsAskedAndPlayedWithinZeroToOne) {
  struct Case {
    float asked, played;
  };
  const Case cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {INFINITY, 1.0f}, {NAN, 0.0f}};
  AudioSource& s = source("music", tone("m", 2.0f), true);
  s.play();
  for (const Case& c : cases) {
    s.setVolume(c.asked);
    // NaN compares unequal even to itself, so the value that was kept needs its own check.
    if (std::isnan(c.asked))
      EXPECT_TRUE(std::isnan(s.volume()));
    else
      EXPECT_EQ(s.volume(), c.asked);
    EXPECT_EQ(s.effectiveVolume(), c.played) << c.asked;
    // No frame runs in between, so setVolume() itself must hand the limited value to the voice
    // that is already playing.
    EXPECT_EQ(silent->voicesOf("music").at(0)->params.volume, c.played) << c.asked;
  }
}

TEST_F(Audio, MuteSilencesTheSourceAndItsOneShotsWhileTheyPlayOn) {
  AudioSource& bg = source("bg", tone("sea", 2.0f), true);
  bg.play();
  bg.playOneShot(tone("horn", 1.0f));
  bg.setMute(true);
  // Covers the source's own clip and the horn, and again without a frame in between: the mute must
  // reach running voices at once.
  for (const auto* v : silent->voicesOf("bg")) EXPECT_TRUE(v->params.muted);
  EXPECT_TRUE(bg.isPlaying());
  run(0.5f);
  EXPECT_NEAR(bg.time(), 0.5f, 1e-4f);

  audio.setMuted(true);  // the global switch
  EXPECT_TRUE(silent->masterMuted());
  run(0.5f);
  EXPECT_NEAR(bg.time(), 1.0f, 1e-4f);
  audio.setMuted(false);
  EXPECT_FALSE(silent->masterMuted());
}

TEST_F(Audio, AClipThatDoesNotLoopEndsAfterItsLengthAndALoopPlaysOn) {
  AudioSource& once = source("once", tone("blast", 1.0f));
  AudioSource& loop = source("loop", tone("engine", 1.0f), true);
  once.play();
  loop.play();
  run(0.95f);
  EXPECT_TRUE(once.isPlaying());
  // 19 steps of 0.05 gave 0.95 s; two more give 1.05 s, past the end of the 1 s clip.
  run(0.1f);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.time(), 0.0f);
  EXPECT_TRUE(loop.isPlaying());
  run(2.0f);
  EXPECT_TRUE(loop.isPlaying());
  // 3.05 s have run in all: three full rounds of the 1 s clip and 0.05 s of the fourth.
  EXPECT_NEAR(loop.time(), 0.05f, 1e-3f);
  EXPECT_EQ(audio.playingSources(), (std::vector<AudioSource*>{&loop}));
}

TEST_F(Audio, PitchIsThePlaybackRate) {
  AudioSource& s = source("s", tone("t", 1.0f));
  s.setPitch(2.0f);
  s.play();
  // At double rate the 1 s clip lasts 0.5 s, so 11 steps of 0.05 s carry it past its end.
  run(0.55f);
  EXPECT_FALSE(s.isPlaying());
  s.setPitch(0.0f);  // kept as asked, played at the lowest rate a device takes
  EXPECT_EQ(s.pitch(), 0.0f);
  EXPECT_EQ(s.effectivePitch(), AudioSource::kMinPitch);
}

TEST_F(Audio, SoundPlaysOnWhileTheGameIsPaused) {
  AudioSource& s = source("s", tone("t", 1.0f));
  s.play();
  // Scale 0 stops game time, but run() still passes the unscaled dt to audio.advance(), so ten
  // steps move the sound by 0.5 s.
  world.clock().setTimeScale(0.0f);
  run(0.5f);
  EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
}

TEST_F(Audio, PauseHoldsThePlacePlayRestarts) {
  AudioSource& s = source("s", tone("t", 2.0f));
  s.play();
  run(0.5f);
  s.pause();
  // A paused source reports that it is not playing, whereas a paused voice in the OpenAL backend
  // still counts as playing. Code that asks a source must check isPaused() as well.
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  run(0.5f);
  EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
  s.resume();
  run(0.5f);
  EXPECT_NEAR(s.time(), 1.0f, 1e-4f);
  s.play();
  // The place was 1.0 s; play() goes back to the start, where resume() above went on from 0.5 s.
  EXPECT_EQ(s.time(), 0.0f);
  EXPECT_EQ(silent->voicesOf("s").size(), 1u) << "play replaces the own clip";
}

TEST_F(Audio, EnablingPlaysDisablingSilencesEverythingItPlayed) {
  auto& o = world.createObject("o");
  // Deactivated before the component is added, so that enabling comes after the clip is set and
  // has something to play.
  o.setActive(false);
  auto& s = o.addComponent<AudioSource>();
  s.setClip(tone("t", 2.0f));
  o.setActive(true);  // play on enable
  EXPECT_TRUE(s.isPlaying());
  s.playOneShot(tone("coin", 1.0f));
  o.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  // The count in the system and the list in the backend must both be empty: the one-shot goes
  // along with the own clip, and no voice is left behind in the device.
  EXPECT_EQ(audio.voiceCount(), 0u);
  EXPECT_TRUE(silent->voices().empty());
}

TEST_F(Audio, ChangingTheClipStopsTheOldOne) {
  AudioSource& s = source("s", tone("a", 2.0f));
  s.play();
  s.setClip(tone("b", 2.0f));
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(silent->voices().empty());
}

TEST_F(Audio, PositionedVoicesFollowTheirObjectAndTheListenerItsCamera) {
  auto& cam = world.createObject("Main Camera");
  cam.addComponent<AudioListener>();
  cam.transform().setPosition({1, 2, 3});
  AudioSource& s = source("dj", tone("music", 4.0f), true);
  s.setSpatialBlend(1.0f);
  s.play();
  s.transform().setPosition({10, 0, 0});
  // One frame is enough to carry the position set after play() to the voice, and the camera's
  // position to the listener.
  run(0.05f);
  EXPECT_EQ(silent->voicesOf("dj").at(0)->params.position, glm::vec3(10, 0, 0));
  EXPECT_FLOAT_EQ(silent->voicesOf("dj").at(0)->params.spatialBlend, 1.0f);
  EXPECT_EQ(silent->listener().position, glm::vec3(1, 2, 3));
}

TEST_F(Audio, ACopyCarriesSettingsNotSounds) {
  AudioSource& s = source("t", tone("a", 2.0f), true);
  s.setVolume(0.25f);
  // With playing on enable left on, the active copy could start by itself, and the check below
  // could not tell that from a copied playing state.
  s.setPlayOnEnable(false);
  s.play();
  SceneObject& copy = world.instantiate(s.object());
  AudioSource& c = *copy.getComponent<AudioSource>();
  EXPECT_FLOAT_EQ(c.volume(), 0.25f);
  EXPECT_TRUE(c.loop());
  EXPECT_FALSE(c.isPlaying());
  EXPECT_TRUE(s.isPlaying());
}

TEST(AudioWithoutService, SourcesPlayNothing) {
  World world;
  auto& s = world.createObject("s").addComponent<AudioSource>();
  s.setClip(std::make_shared<const AudioClip>("t", 100, std::vector<float>(100)));
  s.play();
  s.playOneShot(s.clip());
  EXPECT_FALSE(s.isPlaying());
}

TEST(AudioServiceLifetime, SourcesOutlivingTheServiceFallSilent) {
  World world;
  auto audio = std::make_unique<AudioSystem>();
  world.services().audio = audio.get();
  auto& s = world.createObject("s").addComponent<AudioSource>();
  s.setClip(std::make_shared<const AudioClip>("t", 100, std::vector<float>(100)));
  s.play();
  EXPECT_TRUE(s.isPlaying());
  // The service pointer is cleared before the system is destroyed, so the world never holds a
  // dangling one. The source has played through that system and must forget its voice; the play()
  // and the frame that follow show that it no longer reaches for it.
  world.services().audio = nullptr;
  audio.reset();
  EXPECT_FALSE(s.isPlaying());
  s.play();
  world.frame(0.02f);
}

}  // namespace
