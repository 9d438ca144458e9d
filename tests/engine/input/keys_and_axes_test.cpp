/*
 * Checks how Input turns key and button events into per-frame states and how it adds up named axis
 * sources. Key and button events show in the queries only after beginFrame, so the tests feed
 * events, begin a frame and then ask. Values given to setAxisSource or removed by clearAxisSource
 * count at once. The keyboard is one more axis source, rewritten at beginFrame from the keys held
 * then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"

using engine::Input;
using engine::Key;
using engine::MouseButton;

namespace {

TEST(Keys, PressAndReleaseBeforeOneFrameGiveADownFrameThenAnUpFrame) {
  Input in;
  in.keyDown(Key::Space);
  in.keyUp(Key::Space);
  in.beginFrame();
  EXPECT_TRUE(in.keyWentDown(Key::Space));
  EXPECT_TRUE(in.keyHeld(Key::Space));
  EXPECT_FALSE(in.keyWentUp(Key::Space));
  in.beginFrame();
  EXPECT_FALSE(in.keyWentDown(Key::Space));
  EXPECT_FALSE(in.keyHeld(Key::Space));
  EXPECT_TRUE(in.keyWentUp(Key::Space));
  in.beginFrame();
  EXPECT_FALSE(in.keyWentUp(Key::Space));
}

// A key changes state at most once a frame, and a key with events waiting does not hold up the
// others. Frame 0 takes A's first down and B's down, frame 1 releases both, and frame 2 takes A's
// second down, so A ends held and B does not.
TEST(Keys, QuickTapsOfSeveralKeysWaitTheirTurnInOrder) {
  Input in;
  in.keyDown(Key::A);
  in.keyUp(Key::A);
  in.keyDown(Key::B);
  in.keyDown(Key::A);
  in.keyUp(Key::B);
  const std::vector<std::pair<bool, bool>> aDownUp = {
      {true, false}, {false, true}, {true, false}, {false, false}};
  const std::vector<std::pair<bool, bool>> bDownUp = {
      {true, false}, {false, true}, {false, false}, {false, false}};
  for (std::size_t frame = 0; frame < aDownUp.size(); ++frame) {
    in.beginFrame();
    EXPECT_EQ(std::make_pair(in.keyWentDown(Key::A), in.keyWentUp(Key::A)), aDownUp[frame])
        << "frame " << frame;
    EXPECT_EQ(std::make_pair(in.keyWentDown(Key::B), in.keyWentUp(Key::B)), bDownUp[frame])
        << "frame " << frame;
  }
  EXPECT_TRUE(in.keyHeld(Key::A));
  EXPECT_FALSE(in.keyHeld(Key::B));
}

TEST(Keys, RepeatedDownsCountOnce) {
  Input in;
  in.keyDown(Key::A);
  in.beginFrame();
  // A is still held here, so this down must neither release the key nor report a fresh press.
  in.keyDown(Key::A);  // the keyboard's auto-repeat
  in.beginFrame();
  EXPECT_TRUE(in.keyHeld(Key::A));
  EXPECT_FALSE(in.keyWentDown(Key::A));
}

TEST(Keys, BackKeyGoesDownThenUp) {
  Input in;
  in.backKey();
  in.beginFrame();
  EXPECT_TRUE(in.backKeyWentDown());
  EXPECT_FALSE(in.backKeyWentUp());
  in.beginFrame();
  EXPECT_FALSE(in.backKeyWentDown());
  EXPECT_TRUE(in.backKeyWentUp());
}

TEST(Keys, MouseButtonsAndReleaseAll) {
  Input in;
  in.mouseButtonDown(MouseButton::Right);
  in.keyDown(Key::W);
  in.beginFrame();
  EXPECT_TRUE(in.mouseButtonWentDown(MouseButton::Right));
  EXPECT_FALSE(in.mouseButtonHeld(MouseButton::Left));
  // No up event is fed: releaseAll alone must make the held button and key report their release in
  // the next frame.
  in.releaseAll();
  in.beginFrame();
  EXPECT_TRUE(in.mouseButtonWentUp(MouseButton::Right));
  EXPECT_TRUE(in.keyWentUp(Key::W));
  EXPECT_EQ(in.axis("Vertical"), 0.0f);
}

TEST(Keys, NamesReadBothWays) {
  EXPECT_EQ(engine::keyFromName("Back"), Key::Back);
  EXPECT_EQ(engine::keyFromName("W"), Key::W);
  EXPECT_EQ(engine::keyFromName("7"), Key::Digit7);
  EXPECT_EQ(engine::keyFromName("nope"), std::nullopt);
  // The round trip relies on Key values running from 0 to kKeyCount - 1, and fails if two keys
  // share a name.
  for (int i = 0; i < engine::kKeyCount; ++i)
    EXPECT_EQ(engine::keyFromName(engine::keyName(static_cast<Key>(i))), static_cast<Key>(i));
}

// Sources are applied in order, so a name listed twice overwrites itself. The case name becomes
// part of the test's name, where GoogleTest accepts only letters, digits and underscores.
struct AxisCase {
  std::string name;
  std::vector<std::pair<std::string, float>> sources;
  float expected;
};

class AxisSum : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisSum, IsTheLimitedSumOfItsSources) {
  Input in;
  for (const auto& [source, value] : GetParam().sources) in.setAxisSource("Vertical", source, value);
  EXPECT_FLOAT_EQ(in.axis("Vertical"), GetParam().expected);
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
}

// Each source is limited to -1..1 before the sum, and the sum is limited again. A script at 5
// counts as 1, so 1 - 1 gives 0; limiting only the sum would turn 5 - 1 = 4 into 1. In SumLimited,
// 1 + 0.7 = 1.7 comes out as 1.
INSTANTIATE_TEST_SUITE_P(
    Input, AxisSum,
    ::testing::Values(AxisCase{"NoSource", {}, 0.0f}, AxisCase{"One", {{"lever", -0.3f}}, -0.3f},
                      AxisCase{"TwoAdd", {{"lever", 0.25f}, {"stick", 0.5f}}, 0.75f},
                      AxisCase{"SumLimited", {{"ahead", 1.0f}, {"stick", 0.7f}}, 1.0f},
                      AxisCase{"OppositeCancel", {{"ahead", 1.0f}, {"astern", -1.0f}}, 0.0f},
                      AxisCase{"OneSourceIsLimitedToo", {{"script", 5.0f}, {"astern", -1.0f}}, 0.0f},
                      AxisCase{
                          "ASourceSetAgainReplacesItsValue", {{"lever", 0.9f}, {"lever", -0.2f}}, -0.2f}),
    [](const auto& p) { return p.param.name; });

TEST(Axes, KeyboardFeedsVerticalAlongsideOtherSources) {
  Input in;
  in.setAxisSource("Vertical", "script", -0.5f);
  in.keyDown(Key::Up);
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.5f);
  in.keyDown(Key::S);  // both ways at once cancel out
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), -0.5f);
  in.keyUp(Key::Up);
  in.keyUp(Key::S);
  in.keyDown(Key::D);
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), -0.5f);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
  in.clearAxisSource("Vertical", "script");
  EXPECT_EQ(in.axis("Vertical"), 0.0f);
}

// Frames with no key event still restore the keyboard's share after any other change to it.
TEST(Axes, TheKeyboardsShareFollowsHeldKeysOnFramesWithoutEvents) {
  Input in;
  in.keyDown(Key::Up);
  in.beginFrame();
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
  in.clearAxisSource("Vertical", Input::kKeyboardSource);
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);  // still held
  // This drops the keyboard's share too; Up is still held, so the next frame must put the 1 back.
  in.axes().clearAll();
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
  in.setKeyboardFeedsAxis("Vertical", false);
  in.beginFrame();
  EXPECT_EQ(in.axis("Vertical"), 0.0f);
  in.setKeyboardFeedsAxis("Vertical", true);
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
  in.setAxisSource("Horizontal", Input::kKeyboardSource, 0.7f);  // no key of its own is held
  in.beginFrame();
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
}

// A NaN let into the sum would make the whole axis NaN, so the call returns false and the lever
// keeps 0.4.
TEST(Axes, ANonNumberIsRefusedAndTheOldValueStays) {
  Input in;
  in.setAxisSource("Vertical", "lever", 0.4f);
  EXPECT_FALSE(in.setAxisSource("Vertical", "lever", NAN));
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.4f);
}

}  // namespace
