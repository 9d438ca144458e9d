// The scenery characters' animation selector, on the figure the scenes build.
#include "game/menus/character_anim_selector.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/scenes/scenery_figure.h"
#include "menu_test_world.h"

namespace trawler::test {
namespace {

class CharacterAnimation : public MenuWorld {
 protected:
  // A figure built inactive, so the test can choose its flags before it is first enabled.
  CharacterAnimSelector& figure() {
    engine::World::CreationBatch batch(world());
    CharacterAnimSelector& s = buildSceneryFigure(world(), "Figure", {0.0f, 0.0f, 0.0f}, 0.0f);
    s.object().setActive(false);
    return s;
  }
  static engine::Animator& animator(CharacterAnimSelector& s) {
    return *s.object().getComponent<engine::Animator>();
  }
  static int parametersOn(CharacterAnimSelector& s) {
    int on = 0;
    for (const auto& f : CharacterAnimSelector::Flags()) on += animator(s).getBool(f.parameter) ? 1 : 0;
    return on;
  }
  void showAgain(CharacterAnimSelector& s) {
    s.object().setActive(false);
    s.object().setActive(true);
  }
};

TEST_F(CharacterAnimation, TheFiguresStateMachineHasEveryParameterTheSelectorSets) {
  CharacterAnimSelector& s = figure();
  for (const auto& f : CharacterAnimSelector::Flags())
    EXPECT_TRUE(animator(s).hasParameter(f.parameter)) << f.parameter;
}

TEST_F(CharacterAnimation, ACharacterThatKeepsItsFlagsRunsAndRecordsThem) {
  CharacterAnimSelector& s = figure();
  s.run = true;
  s.isCharaterAnimationEnable = true;
  s.object().setActive(true);
  EXPECT_TRUE(s.trun);
  EXPECT_FALSE(animator(s).getBool("Run"));  // pushed on the next frame
  frame();
  EXPECT_TRUE(animator(s).getBool("Run"));
  EXPECT_EQ(parametersOn(s), 1);
  frames(20);
  EXPECT_EQ(animator(s).currentState(), "Run");
}

TEST_F(CharacterAnimation, ACharacterThatRestoresWithNothingRecordedStandsWithEveryParameterOff) {
  CharacterAnimSelector& s = figure();
  s.run = true;
  s.object().setActive(true);
  frame();
  EXPECT_FALSE(s.run);
  EXPECT_EQ(parametersOn(s), 0);
  EXPECT_EQ(animator(s).currentState(), "Stand");
}

TEST_F(CharacterAnimation, FlagsArePushedOncePerEnablingAndAShownAgainCharacterGetsItsRecordedPose) {
  CharacterAnimSelector& s = figure();
  s.dancing = true;
  s.isCharacterMoveOnStation = true;
  s.object().setActive(true);
  frame();
  ASSERT_TRUE(animator(s).getBool("Dancing"));

  // A later change waits for the next enabling.
  s.sitting = true;
  frames(3);
  EXPECT_FALSE(animator(s).getBool("Sitting"));

  // Shown again with both selectors clear: back to what was recorded (dancing, not sitting).
  s.isCharacterMoveOnStation = false;
  showAgain(s);
  EXPECT_TRUE(s.dancing);
  EXPECT_FALSE(s.sitting);
  frame();
  EXPECT_TRUE(animator(s).getBool("Dancing"));
  EXPECT_FALSE(animator(s).getBool("Sitting"));
}

TEST_F(CharacterAnimation, WithoutAnAnimatorNothingIsPushed) {
  engine::SceneObject& o = world().createObject("Statue");
  CharacterAnimSelector& s = o.addComponent<CharacterAnimSelector>();
  s.walk = true;
  frames(2);
  EXPECT_FALSE(s._changeState);
}

}  // namespace
}  // namespace trawler::test
