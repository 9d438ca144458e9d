// The level's sounds as the silent backend records them.
#include "game/boat/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/generated_clips.h"
#include "engine/render/camera.h"
#include "game/boat/boat_fixture.h"
#include "game/boat/dj_sound_controller.h"

namespace trawler {
namespace {

// Builds a main camera with a source, a sound manager with two child sources, and a silent backend
// that records each one-shot with its clip, volume, source and time. Tests call the manager or set
// the game-over flag, run frames, and read that record. Horn, blast and jingle go to the camera's
// source and the coin to its own, while the ambience is a looping source that the manager mutes. A
// derived fixture adds music whose volume depends on the distance to the camera.
class SoundTest : public boat_testing::BoatWorld {
 protected:
  void SetUp() override {
    camObject = &world.createObject("MainCamera");
    camObject->setTag("MainCamera");
    camObject->addComponent<engine::Camera>();
    camObject->addComponent<engine::AudioListener>();
    camSource = &camObject->addComponent<engine::AudioSource>();

    engine::SceneObject& o = world.createObject("SoundManager");
    // Kept inactive until clips and sources are assigned, so the manager does not wake up without
    // them. The frame after activation lets it start before a test begins.
    o.setActive(false);
    ambience = &world.createObject("bgEnvironment", &o).addComponent<engine::AudioSource>();
    ambience->setClip(engine::GeneratedClips::get("ambience"));
    ambience->setLoop(true);
    coin = &world.createObject("CoinHit", &o).addComponent<engine::AudioSource>();
    sound = &o.addComponent<SoundManager>();
    sound->boatHorn = engine::GeneratedClips::get("horn");
    sound->gameOver = engine::GeneratedClips::get("gameover");
    sound->blast = engine::GeneratedClips::get("blast");
    sound->coinHit = engine::GeneratedClips::get("coin");
    sound->bgEnvironment = ambience;
    sound->CoinHit = coin;
    o.setActive(true);
    frame();
  }
  // The one-shots heard so far, as clip names.
  std::vector<std::string> heard() const {
    std::vector<std::string> out;
    for (const auto& s : audio.oneShots()) out.push_back(s.clip);
    return out;
  }

  engine::SceneObject* camObject = nullptr;
  engine::AudioSource* camSource = nullptr;
  engine::AudioSource* ambience = nullptr;
  engine::AudioSource* coin = nullptr;
  SoundManager* sound = nullptr;
};

TEST_F(SoundTest, PublishesItselfAndPlaysEachSoundAtItsVolumeOnItsSource) {
  EXPECT_EQ(SoundManager::instance(world).get(), sound);
  struct Case {
    const char* op;
    const char* clip;
    float volume;
    const char* source;
  } cases[] = {{"BlowHorn", "horn", 0.5f, "MainCamera"},
               {"GameOverSound", "gameover", 0.75f, "MainCamera"},
               {"BlastEffect", "blast", 1.0f, "MainCamera"},
               {"CoinHitEffect", "coin", 0.3f, "CoinHit"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // Clears the record so that each case must produce exactly one new entry.
    audio.clearOneShots();
    // Calls the method by its name, as a message; the result tells whether a receiver was found.
    ASSERT_TRUE(sound->object().sendMessage(c.op));
    ASSERT_EQ(audio.oneShots().size(), 1u);
    EXPECT_EQ(audio.oneShots().front().clip, c.clip);
    EXPECT_FLOAT_EQ(audio.oneShots().front().volume, c.volume);
    EXPECT_EQ(audio.oneShots().front().source, c.source);
  }
  audio.clearOneShots();
  // This message has a receiver but plays nothing, so success of the call does not imply a sound.
  EXPECT_TRUE(sound->object().sendMessage("GameFailSound"));
  EXPECT_TRUE(audio.oneShots().empty());
}

TEST_F(SoundTest, TwoQuickHornsOverlap) {
  sound->BlowHorn();
  frame();
  sound->BlowHorn();
  frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"horn", "horn"}));
  // The second horn starts a voice of its own instead of cutting off the first.
  EXPECT_EQ(silent->voicesOf("MainCamera").size(), 2u);  // both still sounding on the camera's source
}

TEST_F(SoundTest, CrashBlastNowGameOverJingleTwoAndAHalfSecondsLater) {
  GameManager& gm = gameManager();
  ambience->play();
  sound->BlastEffect();
  gm.isGameOver = true;
  EXPECT_EQ(heard(), std::vector<std::string>{"blast"});
  // Setting the flag mutes nothing by itself; the manager looks at it in its per-frame update.
  EXPECT_FALSE(ambience->mute());
  frame();
  EXPECT_TRUE(ambience->mute());  // from the next frame
  const double blastAt = audio.oneShots().front().time;
  // With the frame above this is just under 2.5 seconds after the blast, so the jingle must still
  // be missing. The next 0.2 seconds carry the clock past 2.5.
  run(2.4f);
  EXPECT_EQ(heard(), std::vector<std::string>{"blast"});
  run(0.2f);
  ASSERT_EQ(heard(), (std::vector<std::string>{"blast", "gameover"}));
  // The jingle can only start on a frame, so it may come up to one frame late.
  EXPECT_NEAR(audio.oneShots().back().time - blastAt, 2.5, 1.0 / 60.0 + 1e-6);
  EXPECT_FLOAT_EQ(audio.oneShots().back().volume, 0.75f);
  // Muted for the rest of the scene, even when the flag is cleared.
  gm.isGameOver = false;
  run(0.5f);
  EXPECT_TRUE(ambience->mute());
}

TEST_F(SoundTest, TheDelayedJingleRunsOnGameTime) {
  sound->BlastEffect();
  world.clock().setTimeScale(0.0f);  // paused
  // These five paused seconds exceed the delay of 2.5, so the jingle would be heard here if the
  // wait counted real time.
  run(5.0f);
  EXPECT_EQ(heard(), std::vector<std::string>{"blast"});
  world.clock().setTimeScale(1.0f);
  // The game-over flag is not set in this test: the blast alone brings the jingle.
  run(2.6f);
  EXPECT_EQ(heard(), (std::vector<std::string>{"blast", "gameover"}));
}

TEST_F(SoundTest, TheJingleIsLostWhenTheManagerGoesFirst) {
  sound->BlastEffect();
  // The pending jingle belongs to the manager and goes with it, although the camera's source is
  // still there to play it.
  world.destroy(sound->object());
  run(3.0f);
  EXPECT_EQ(heard(), std::vector<std::string>{"blast"});
}

// Tries each condition without the other: first over but stopped, then playing but not over. Both
// must hold in the same frame to mute, as in the crash test above.
TEST_F(SoundTest, TheAmbienceMutesOnlyWhenPlayingAndTheLevelIsOver) {
  GameManager& gm = gameManager();
  ambience->stop();
  gm.isGameOver = true;
  frame();
  EXPECT_FALSE(ambience->mute());
  gm.isGameOver = false;
  ambience->play();
  frame();
  EXPECT_FALSE(ambience->mute());
}

TEST_F(SoundTest, WithoutASourceOnTheMainCameraItSaysSo) {
  // Removes only the source; the camera object and its tag remain, so the camera is found and the
  // source is what the message reports.
  world.destroy(*camSource);
  frame();
  sound->BlowHorn();
  EXPECT_TRUE(audio.oneShots().empty());
  EXPECT_EQ(logCount("SoundManager: the main camera has no audio source to play horn on"), 1);
}

class MusicTest : public SoundTest {
 protected:
  // Returns the source and not the controller, because the tests judge the controller by the
  // volume it writes there.
  engine::AudioSource& music(const glm::vec3& at) {
    engine::SceneObject& o = world.createObject("Dj");
    o.transform().setLocalPosition(at);
    auto& s = o.addComponent<engine::AudioSource>();
    o.addComponent<DjSoundController>();
    return s;
  }
};

TEST_F(MusicTest, VolumeFallsWithTheInverseOfTheDistanceBeyondFifty) {
  // Camera and music share x = 10, which shows that the distance runs from the camera: from the
  // world's origin it would be about 100.5 and the volume just below 0.5.
  camObject->transform().setLocalPosition({10.0f, 0.0f, 0.0f});
  engine::AudioSource& s = music({10.0f, 0.0f, 100.0f});
  frame();
  // 50 / 100 = 0.5. At 25 units, this time straight up, 50 / 25 = 2, which is stored as it is and
  // limited only in the effective volume.
  EXPECT_FLOAT_EQ(s.volume(), 0.5f);
  s.object().transform().setLocalPosition({10.0f, 25.0f, 0.0f});
  frame();
  EXPECT_FLOAT_EQ(s.volume(), 2.0f);
  EXPECT_FLOAT_EQ(s.effectiveVolume(), 1.0f);  // the platform limits it
  s.object().transform().setLocalPosition({10.0f, 0.0f, 0.0f});
  frame();
  // At distance 0 the quotient has no finite value, so only the limited volume is checked.
  EXPECT_FLOAT_EQ(s.effectiveVolume(), 1.0f);  // on the camera: full, not silent
}

TEST_F(MusicTest, SilentWhileTheLevelIsOverAndBackAfter) {
  GameManager& gm = gameManager();
  engine::AudioSource& s = music({0.0f, 0.0f, 100.0f});
  gm.isGameOver = true;
  frame();
  EXPECT_FLOAT_EQ(s.volume(), 0.0f);
  gm.isGameOver = false;
  frame();
  // The volume is worked out anew each frame, so it returns once the flag is cleared, whereas the
  // ambience stays muted.
  EXPECT_FLOAT_EQ(s.volume(), 0.5f);
}

}  // namespace
}  // namespace trawler
