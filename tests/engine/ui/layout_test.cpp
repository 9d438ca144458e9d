/*
 * Checks how anchors, pivot, offset and size become rectangles in screen pixels, and how UI
 * elements are looked up and their values kept. The layout tests place objects under the fixture's
 * canvas, set RectTransform fields and compare the reported corners with boxes worked out by hand.
 * Those numbers assume a 1920 x 1080 screen, where a canvas unit is one pixel; tests that resize
 * the screen carry the canvas scale in their expected values. The last tests cover lookup by name
 * and tag, image fill limits and text storage.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_lookup.h"
#include "ui_fixture.h"

using engine::RectTransform;
using engine::SceneObject;
using ui_testing::UiFixture;

namespace {

// Corners run clockwise from the bottom left, so a turned or mirrored rect is told apart from an
// upright one covering the same area.
void expectCorners(RectTransform& r, glm::vec2 bl, glm::vec2 tl, glm::vec2 tr, glm::vec2 br) {
  auto c = r.worldCorners();
  const glm::vec2 want[4] = {bl, tl, tr, br};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c[i].x, want[i].x, 1e-3f) << "corner " << i;
    EXPECT_NEAR(c[i].y, want[i].y, 1e-3f) << "corner " << i;
  }
}

void expectBox(RectTransform& r, glm::vec2 lo, glm::vec2 hi) {
  expectCorners(r, lo, {lo.x, hi.y}, hi, {hi.x, lo.y});
}

// A match of 0 takes the width ratio alone and 1 the height ratio alone. At 2560 x 1080 the ratios
// are 4/3 and 1, so 0.5 gives sqrt(4/3), about 1.155, where a plain average would give 1.167.
struct ScaleCase {
  int width, height;
  float match;
  float expected;
};

class CanvasScale : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
  const ScaleCase& c = GetParam();
  // The canvas already exists by now, so its scale has to follow the current screen size, not the
  // one at its creation.
  screen.setSize(c.width, c.height);
  canvas->matchWidthOrHeight = c.match;
  EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f);
  // The rect is in canvas units, so multiplying by the scale must give back the pixel width.
  EXPECT_NEAR(canvas->rect().width * c.expected, static_cast<float>(c.width), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Ui, CanvasScale,
                         ::testing::Values(ScaleCase{1920, 1080, 0.5f, 1.0f},
                                           ScaleCase{1280, 720, 0.5f, 2.0f / 3.0f},
                                           ScaleCase{3840, 2160, 0.5f, 2.0f},
                                           // wider than the reference: between the two ratios
                                           ScaleCase{2560, 1080, 0.5f, std::sqrt(4.0f / 3.0f)},
                                           ScaleCase{2560, 1080, 0.0f, 4.0f / 3.0f},
                                           ScaleCase{2560, 1080, 1.0f, 1.0f}));

TEST_F(UiFixture, CanvasAt1280By720ScalesSizesAndKeepsAnchorsOnTheScreen) {
  screen.setSize(1280, 720);
  SceneObject& o = world.createObject("Panel", canvasObject);
  auto& r = o.addComponent<RectTransform>();
  // At scale 2/3 the size becomes 128 x 72 pixels, hence the half extents of 64 and 36.
  r.sizeDelta = {192, 108};  // centred by default
  expectBox(r, {640 - 64, 360 - 36}, {640 + 64, 360 + 36});

  auto& corner = *element("Corner", {0, 0}, {300, 150}).getComponent<RectTransform>();
  // Overrides the bottom-left anchoring that element() sets; with a zero offset the rect's
  // top-right corner lands on the screen's, and 300 x 150 units shrink to 200 x 100 pixels.
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
  expectBox(corner, {1280 - 200, 720 - 100}, {1280, 720});
}

struct RectCase {
  // Also becomes the test's name suffix, so it must be unique and use only characters GoogleTest
  // accepts there.
  std::string name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  glm::vec2 lo, hi;  // on a 1920 x 1080 screen
};

class RectLayout : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayout, AgainstTheCanvas) {
  const RectCase& c = GetParam();
  SceneObject& o = world.createObject(c.name, canvasObject);
  auto& r = o.addComponent<RectTransform>();
  r.anchorMin = c.anchorMin;
  r.anchorMax = c.anchorMax;
  r.pivot = c.pivot;
  r.anchoredPosition = c.anchoredPosition;
  r.sizeDelta = c.sizeDelta;
  // No layout pass has run yet, so the corners must come from the fields just set.
  expectBox(r, c.lo, c.hi);
  // The transform sits at the pivot's screen point.
  r.applyLayoutFromRoot();
  glm::vec2 pivotPoint = c.lo + (c.hi - c.lo) * c.pivot;
  EXPECT_NEAR(o.transform().position().x, pivotPoint.x, 1e-3f);
  EXPECT_NEAR(o.transform().position().y, pivotPoint.y, 1e-3f);
}

// The size delta adds to the span between the anchors: StretchedWithMargin is 1920 - 20 = 1900
// wide, centred, so it runs from 10 to 1910. With TopRightInset the pivot sits at 1920 - 10 = 1910
// and the rect reaches 100 back to 1810.
INSTANTIATE_TEST_SUITE_P(
    Ui, RectLayout,
    ::testing::Values(
        RectCase{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {910, 490}, {1010, 590}},
        RectCase{"CentredOffset",
                 {.5f, .5f},
                 {.5f, .5f},
                 {.5f, .5f},
                 {-60, 20},
                 {100, 40},
                 {850, 540},
                 {950, 580}},
        RectCase{
            "StretchedWithMargin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {10, 10}, {1910, 1070}},
        RectCase{"BottomLeft", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {200, 50}, {30, 40}, {230, 90}},
        RectCase{"TopRightInset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {1810, 970}, {1910, 1070}},
        RectCase{"TopBar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 1000}, {1920, 1080}},
        RectCase{"PivotOnTheRightEdge", {.5f, 0}, {.5f, 0}, {1, 0}, {0, 0}, {300, 60}, {660, 0}, {960, 60}}),
    [](const auto& p) { return p.param.name; });

TEST_F(UiFixture, NestedRectsLayOutAgainstTheirParent) {
  SceneObject& panel = element("Panel", {100, 100}, {400, 200});
  SceneObject& inner = world.createObject("Inner", &panel);
  auto& ri = inner.addComponent<RectTransform>();
  ri.stretchToParent();
  ri.sizeDelta = {-20, -20};
  SceneObject& badge = world.createObject("Badge", &inner);
  auto& rb = badge.addComponent<RectTransform>();
  rb.anchorMin = rb.anchorMax = rb.pivot = {1, 1};
  rb.sizeDelta = {50, 50};

  // The panel spans 100 to 500 across and the inner rect loses 20 of that, 10 on each side.
  expectBox(ri, {110, 110}, {490, 290});
  expectBox(rb, {440, 240}, {490, 290});

  // Growing the panel moves what is anchored to its corner.
  panel.getComponent<RectTransform>()->sizeDelta = {600, 200};
  // The change passes through two levels without an explicit layout call: the panel now ends at
  // 700, the inner rect at 690, and the badge starts 50 before that.
  expectBox(rb, {640, 240}, {690, 290});
}

TEST_F(UiFixture, RotatedAndScaledRectsReportTheirCornersAndHitsAsDrawn) {
  SceneObject& o = world.createObject("Wheel", canvasObject);
  auto& r = o.addComponent<RectTransform>();
  r.sizeDelta = {200, 100};  // centred at (960, 540)
  // The bottom-left corner lies at (-100, -50) from the centre; the turn takes it to (50, -100),
  // which is (1010, 440) on screen.
  o.transform().setLocalEulerAngles({0, 0, 90});
  // A quarter turn anticlockwise: the bottom-left corner comes to the bottom right.
  expectCorners(r, {1010, 440}, {910, 440}, {910, 640}, {1010, 640});
  // 80 above the centre is beyond the upright half height of 50 but within the turned one of 100.
  EXPECT_TRUE(r.contains({960, 620}));    // inside only once turned
  EXPECT_FALSE(r.contains({1040, 540}));  // inside only when not turned
  EXPECT_TRUE(r.contains({1010, 640}));   // corners count

  o.transform().setLocalEulerAngles({0, 0, 0});
  o.transform().setLocalScale({2, 2, 1});
  expectBox(r, {760, 440}, {1160, 640});
  o.transform().setLocalScale({0, 2, 1});  // squashed to a line: contains nothing
  EXPECT_FALSE(r.contains({960, 540}));
  // Mirroring reverses the winding of the corners, so a hit test that expects one direction would
  // reject this point.
  o.transform().setLocalScale({-1, 1, 1});  // mirrored still contains its inside
  EXPECT_TRUE(r.contains({1000, 540}));
}

TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPosition) {
  SceneObject& o = element("Popup", {100, 100}, {50, 50});
  auto& r = *o.getComponent<RectTransform>();
  // Places the transform at its pivot first, so the next line is a move away from a laid-out
  // position.
  r.applyLayoutFromRoot();
  o.transform().setPosition({400, 300, 0});  // a tween slides it
  expectBox(r, {400, 300}, {450, 350});
  // Anchor and pivot are at the bottom left and the scale is 1, so the anchored position equals
  // the screen position.
  EXPECT_EQ(r.anchoredPosition, glm::vec2(400, 300));
  r.anchoredPosition.x += 10;  // and the field still places it
  expectBox(r, {410, 300}, {460, 350});
}

TEST_F(UiFixture, LayoutPassPlacesEveryActiveElement) {
  screen.setSize(1280, 720);
  SceneObject& o = element("Label", {300, 150}, {10, 10});
  engine::layoutCanvases(world);
  // The canvas object itself carries the scale, which brings the label's (300, 150) units to (200,
  // 100) pixels.
  EXPECT_NEAR(canvasObject->transform().localScale().x, 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(o.transform().position().x, 200.0f, 1e-3f);
  EXPECT_NEAR(o.transform().position().y, 100.0f, 1e-3f);
}

TEST_F(UiFixture, LookupFindsTheFirstActiveElementAndItsCentre) {
  SceneObject& hidden = picture("Pause", {0, 0}, {100, 100});
  // The hidden element was created first, so a lookup that ignored the active state would return
  // it.
  hidden.setActive(false);
  SceneObject& shown = picture("Pause", {200, 100}, {100, 40});
  world.createObject("Pause");  // not a UI element
  EXPECT_EQ(engine::findUiElement(world, "Pause"), &shown);
  EXPECT_EQ(engine::findUiElement(world, "Missing"), nullptr);
  auto centre = engine::uiCentre(shown);
  ASSERT_TRUE(centre);
  EXPECT_EQ(*centre, glm::vec2(250, 120));
  EXPECT_EQ(engine::uiCentre(*canvasObject), std::nullopt);  // no rect of its own yet
  canvasObject->addComponent<RectTransform>();
  EXPECT_EQ(engine::uiCentre(*canvasObject), glm::vec2(960, 540));  // a canvas's rect is the screen
  shown.setTag("HUD");
  EXPECT_EQ(engine::findUiElementWithTag(world, "HUD"), &shown);
}

TEST_F(UiFixture, ImageFillIsLimitedAndTextIsKeptAsGiven) {
  auto& image = *picture("Bar", {0, 0}, {10, 10}).getComponent<engine::Image>();
  // NaN needs its own case because it fails every ordered comparison and can slip through a plain
  // clamp; here it must end as 0.
  const std::pair<float, float> fills[] = {
      {0.4f, 0.4f}, {1.1f, 1.0f}, {-0.5f, 0.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
  for (auto [given, kept] : fills) {
    image.setFillAmount(given);
    EXPECT_EQ(image.fillAmount(), kept) << given;
  }
  auto& label = element("Msg", {0, 0}, {10, 10}).addComponent<engine::Text>();
  // Text outside ASCII takes several bytes per character, so any trimming or conversion would show
  // in the comparison.
  label.text = "千克鱼被收集";
  EXPECT_EQ(label.text, "千克鱼被收集");
}

}  // namespace
