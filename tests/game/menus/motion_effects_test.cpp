// The UI motion effects: where each starts when its object is enabled and where it ends.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/fade_effect_handler.h"
#include "game/menus/move_effect_handler.h"
#include "game/menus/scale_effect_handler.h"
#include "game/menus/star_rotation.h"
#include "game/scenes/prefab_kit.h"
#include "menu_test_world.h"

namespace trawler::test {
namespace {

// Each test builds an inactive object carrying one effect, sets the effect's public fields, and
// only then activates it, so the starting state is read straight after setActive(true), before a
// frame has run. The clock is then advanced past the effect's duration to read the end state.
// World positions of pictures assume a 1920 × 1080 screen.
class MotionEffects : public MenuWorld {
 protected:
  // An inactive object at `at` carrying T; the test sets its fields, then shows it.
  template <class T>
  T& hidden(const glm::vec3& at) {
    engine::SceneObject& o = world().createObject(std::string(T::staticTypeName()));
    o.transform().setPosition(at);
    // Switched off before the component is added, so that enabling happens once, with the test's
    // field values and not the defaults.
    o.setActive(false);
    return o.addComponent<T>();
  }
  // A UI picture on a canvas, inactive, carrying T.
  template <class T>
  T& hiddenPicture(const glm::vec2& anchoredPosition) {
    engine::SceneObject& canvas = kit::canvas(world(), "Canvas");
    engine::Image& image =
        kit::image(world(), "Picture", canvas, {{0.5f, 0.5f}, anchoredPosition, {200, 100}}, "panel");
    image.object().setActive(false);
    return image.object().addComponent<T>();
  }
};

TEST_F(MotionEffects, AMoveStartsOneOffsetAwayOnItsAxisAndSlidesBack) {
  struct Case {
    eMOVE_MODE mode;
    glm::vec3 start;
  };
  const glm::vec3 place{10.0f, 20.0f, 30.0f};
  // The offset is 1000 units on one axis: Up gives 20 + 1000 = 1020 in y, Down 20 - 1000 = -980,
  // Left 10 - 1000 = -990 in x and Right 10 + 1000 = 1010.
  for (const Case c : {Case{eMOVE_MODE::Up, {10, 1020, 30}}, Case{eMOVE_MODE::Down, {10, -980, 30}},
                       Case{eMOVE_MODE::Left, {-990, 20, 30}}, Case{eMOVE_MODE::Right, {1010, 20, 30}}}) {
    auto& move = hidden<MoveEffectHandler>(place);
    move._moveMode = c.mode;
    move.moveTime = 0.5f;
    move.object().setActive(true);
    EXPECT_EQ(move.transform().position(), c.start) << static_cast<int>(c.mode);
    // Half of the 0.5 s slide; only being still under way is checked, so the easing curve is left
    // open.
    run(0.25f);
    EXPECT_NE(move.transform().position(), place);
    // 0.55 s in total, a little past the end. The comparison is exact, so the slide has to finish
    // on the place itself and not merely near it.
    run(0.3f);
    EXPECT_EQ(move.transform().position(), place) << static_cast<int>(c.mode);
  }
}

TEST_F(MotionEffects, ShowingAgainMidSlideStartsOverFromTheRecordedPlace) {
  auto& move = hidden<MoveEffectHandler>({10.0f, 20.0f, 30.0f});
  move._moveMode = eMOVE_MODE::Right;
  move.moveTime = 0.5f;
  move.object().setActive(true);
  // Stops a fifth of the way into the slide, when the object stands neither at its start nor at
  // its place.
  run(0.1f);
  move.object().setActive(false);
  move.object().setActive(true);
  // Enabling again must not record the mid-slide position as the new place, or the object would
  // drift further off each time it is shown.
  EXPECT_EQ(move._InitialPosition, glm::vec3(10.0f, 20.0f, 30.0f));
  EXPECT_EQ(move.transform().position(), glm::vec3(1010.0f, 20.0f, 30.0f));
  run(0.55f);
  EXPECT_EQ(move.transform().position(), glm::vec3(10.0f, 20.0f, 30.0f));
}

TEST_F(MotionEffects, APanelSlidesBackToThePlaceItsLayoutGivesIt) {
  auto& move = hiddenPicture<MoveEffectHandler>({100.0f, 50.0f});
  move._moveMode = eMOVE_MODE::Up;
  move.moveTime = 0.5f;
  move.object().setActive(true);
  // The screen's centre (960, 540) plus the anchored (100, 50) is (1060, 590); Up adds 1000 to y,
  // giving 1590.
  EXPECT_EQ(move.transform().position(), glm::vec3(1060.0f, 1590.0f, 0.0f));
  run(0.6f);
  EXPECT_EQ(move.transform().position(), glm::vec3(1060.0f, 590.0f, 0.0f));
  EXPECT_EQ(move.object().getComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(100.0f, 50.0f));
}

TEST_F(MotionEffects, AGrowingObjectKeepsItsAnimatorOffUntilItIsFullSize) {
  auto& grow = hidden<ScaleEffectHandler>({0.0f, 0.0f, 0.0f});
  // Added and assigned while the object is still inactive, because the effect switches this
  // animator off when it is enabled.
  engine::Animator& animator = grow.object().addComponent<engine::Animator>();
  grow.myAnimator = &animator;
  grow.scaleTime = 0.4f;
  grow.object().setActive(true);
  EXPECT_TRUE(logged("In Enable"));
  EXPECT_EQ(grow.transform().localScale(), glm::vec3(0.0f));
  EXPECT_FALSE(animator.enabled());
  run(0.2f);
  EXPECT_GT(grow.transform().localScale().x, 0.0f);
  EXPECT_FALSE(animator.enabled());
  // 0.45 s in total, past the 0.4 s of growth, so both the exact full scale and the animator's
  // return are due.
  run(0.25f);
  EXPECT_EQ(grow.transform().localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(animator.enabled());
}

TEST_F(MotionEffects, AFadeStartsFromItsModesAlphaAndRunsLinearlyToItsAmount) {
  struct Case {
    eFADE_MODE mode;
    float amount;
    float start, middle;
  };
  // The middle is halfway between start and amount: fadeOut from 1 to 0.2 passes (1 + 0.2) / 2 =
  // 0.6. A FadeIn to 0 starts where it ends and stays invisible.
  for (const Case c : {Case{eFADE_MODE::FadeIn, 1.0f, 0.0f, 0.5f}, Case{eFADE_MODE::FadeIn, 0.0f, 0.0f, 0.0f},
                       Case{eFADE_MODE::fadeOut, 0.2f, 1.0f, 0.6f}}) {
    auto& fade = hiddenPicture<FadeEffectHandler>({0.0f, 0.0f});
    fade._fademode = c.mode;
    fade.fadeAmount = c.amount;
    fade.fadeTime = 1.0f;
    engine::Image& image = *fade.object().getComponent<engine::Image>();
    // Alpha begins at 1, so a FadeIn start of 0 can only come from the effect being enabled.
    image.colour = {0.2f, 0.4f, 0.6f, 1.0f};
    fade.object().setActive(true);
    EXPECT_FLOAT_EQ(image.colour.w, c.start);
    run(0.5f);
    // Tolerates 20 ms of a full one-second fade, since the half second need not end exactly on a
    // frame.
    EXPECT_NEAR(image.colour.w, c.middle, 0.02f);
    run(0.55f);
    EXPECT_FLOAT_EQ(image.colour.w, c.amount);
    EXPECT_EQ(glm::vec3(image.colour), glm::vec3(0.2f, 0.4f, 0.6f));  // only the alpha changes
  }
}

TEST_F(MotionEffects, AStarTurnsByItsDegreesPerSecond) {
  auto& star = hidden<StarRotation>({0.0f, 0.0f, 0.0f});
  // Degrees per second about z: one second gives 90, well short of the wrap at 360.
  star.z_rot = 90;
  star.object().setActive(true);
  run(1.0f);
  EXPECT_NEAR(star.transform().localEulerAngles().z, 90.0f, 0.01f);
}

}  // namespace
}  // namespace trawler::test
