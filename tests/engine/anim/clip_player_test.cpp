/*
 * Checks ClipPlayer, which plays clips by name without a state machine. The fixture builds a
 * figure whose player holds a walk, an idle and a one-shot wave; the tests start or fade clips by
 * name, step the world, and read both the player's own state and the pose on the transforms. Calls
 * to play and crossFade change the player's state at once, while the pose follows on the next
 * frame.
 */
#include "engine/anim/clip_player.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/core/scene_object.h"

using namespace engine;
using anim_testing::AnimWorld;

namespace {

// A figure that walks (arm at 30 degrees) or stands idle (arm at 0, body raised by 1).
class ClipPlayerTest : public AnimWorld {
 protected:
  ClipPlayerTest() {
    // The player is added before its clips, so without the batch it would be enabled with no clip
    // to start.
    World::CreationBatch batch(world);  // as a scene builder: hooks run once the fields are set
    figureObject = &world.createObject("figure");
    arm = &world.createObject("Arm", figureObject).transform();
    auto walk = std::make_shared<AnimationClip>("walk");
    // A constant curve spans no time, so the length is set by hand. The wave needs none, as its
    // curve ends at 0.5 s.
    walk->add("Arm", Channel::RotationZ, AnimationCurve::constant(30.0f)).setLength(1.0f);
    auto idle = std::make_shared<AnimationClip>("idle");
    idle->add("", Channel::PositionY, AnimationCurve::constant(1.0f)).setLength(1.0f);
    auto wave = std::make_shared<AnimationClip>("wave", ClipWrap::Once);
    wave->add("Arm", Channel::RotationZ, AnimationCurve::linear(0, 0, 0.5f, 90));
    player = &figureObject->addComponent<ClipPlayer>();
    // Order matters: the clip added first is the one played on enable.
    player->addClip(walk);
    player->addClip(idle);
    player->addClip(wave);
  }

  SceneObject* figureObject = nullptr;
  Transform* arm = nullptr;
  ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, PlaysTheFirstClipOnEnableAndPlaySwitchesAtOnce) {
  run(0.1f);
  EXPECT_TRUE(player->isPlaying("walk"));
  EXPECT_NEAR(arm->localEulerAngles().z, 30.0f, 1e-3f);
  EXPECT_TRUE(player->play("idle"));
  EXPECT_FALSE(player->isPlaying("walk"));
  run(0.05f);
  EXPECT_NEAR(figureObject->transform().localPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(arm->localEulerAngles().z, 0.0f, 1e-3f) << "the arm goes back to its rest pose";
}

// Weights change linearly over the 0.2 s fade, so one frame of 0.05 s moves a quarter. The first
// step runs no frame and shows that the fade starts with walk at full weight.
TEST_F(ClipPlayerTest, CrossFadeMovesTheWeightsOverTheGivenTime) {
  player->play("walk");
  run(0.1f);
  ASSERT_TRUE(player->crossFade("idle", 0.2f));
  struct Step {
    float after, walk, idle;
  };
  const Step steps[] = {{0.0f, 1.0f, 0.0f}, {0.05f, 0.75f, 0.25f}, {0.1f, 0.5f, 0.5f}, {0.2f, 0.0f, 1.0f}};
  float elapsed = 0.0f;
  for (const Step& s : steps) {
    // Steps list times since the fade began, so only the difference is run.
    run(s.after - elapsed);
    elapsed = s.after;
    EXPECT_NEAR(player->weight("walk"), s.walk, 1e-4f) << s.after;
    EXPECT_NEAR(player->weight("idle"), s.idle, 1e-4f) << s.after;
    if (s.after == 0.1f) {
      // At half weight the arm is midway between walk's 30 degrees and its rest angle, and the
      // body at half of idle's height.
      EXPECT_NEAR(arm->localEulerAngles().z, 15.0f, 1e-2f);
      EXPECT_NEAR(figureObject->transform().localPosition().y, 0.5f, 1e-4f);
    }
  }
  EXPECT_FALSE(player->isPlaying("walk")) << "faded out and stopped";
  EXPECT_TRUE(player->isPlaying("idle"));
}

TEST_F(ClipPlayerTest, PlayingAClipAlreadyPlayingDoesNotRewindIt) {
  player->play("walk");
  run(0.3f);
  player->play("walk");
  EXPECT_NEAR(player->time("walk"), 0.3f, 1e-4f);
}

TEST_F(ClipPlayerTest, AOnceClipStopsAtItsEndAndLeavesItsLastPose) {
  player->play("wave");
  run(0.25f);
  EXPECT_NEAR(arm->localEulerAngles().z, 45.0f, 1e-2f);
  // This passes the clip's 0.5 s end. A clip that ends by itself leaves the arm at 90 degrees,
  // unlike a switch to another clip, which returns it to rest.
  run(0.3f);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(arm->localEulerAngles().z, 90.0f, 1e-2f);
  run(0.2f);
  EXPECT_NEAR(arm->localEulerAngles().z, 90.0f, 1e-2f);
}

TEST_F(ClipPlayerTest, WrapModeAndSpeedApplyToClipsWithoutTheirOwnWrap) {
  auto swing = std::make_shared<AnimationClip>("swing");
  // Created without a wrap mode, so the player's applies; the wave above was given Once for
  // itself.
  swing->add("Arm", Channel::RotationZ, AnimationCurve::linear(0, 0, 1, 60));
  player->addClip(swing);
  player->setWrapMode(ClipWrap::PingPong);
  player->setSpeed(2.0f);
  player->play("swing");
  run(0.75f);  // 1.5 s of clip time: on the way back, at 0.5
  EXPECT_NEAR(arm->localEulerAngles().z, 30.0f, 1e-2f);
}

// A refused name returns false and must not stop the clip that is playing.
TEST_F(ClipPlayerTest, UnknownNamesAreRefusedAndNothingChanges) {
  player->play("walk");
  EXPECT_FALSE(player->play("run"));
  EXPECT_FALSE(player->crossFade("run", 0.2f));
  EXPECT_TRUE(player->isPlaying("walk"));
}

}  // namespace
