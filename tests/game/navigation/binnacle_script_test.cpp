// Marker placement, the minimap camera and the compass dials.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "radar_fixture.h"

namespace trawler::test {
namespace {

constexpr float kEps = 1e-3f;

struct MarkerCase {
  std::string name;
  glm::vec3 relative;  // the object, from the boat
  float boatYaw = 0.0f;
  bool headingUp = true;
  float northModifier = 0.0f;
  glm::vec2 offset;    // expected, in pixels of the 200 × 100 panel
  float scale = 1.0f;  // expected local scale of the marker
  friend void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
};

class MarkerPlacement : public RadarFixture, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerPlacement, LandsAtItsBearingAndScaledDistance) {
  const MarkerCase& c = GetParam();
  // Away from the origin and above the water, so only the planar offset counts.
  const glm::vec3 boatAt(100.0f, 1.5f, -50.0f);
  engine::SceneObject* target = nullptr;
  build([&] { target = &tracked("Target", boatAt + c.relative + glm::vec3(0.0f, 4.0f, 0.0f)); });
  boat->setPosition(boatAt);
  boat->setEulerAngles({0.0f, c.boatYaw, 0.0f});
  radar->markerCompassing = c.headingUp;
  radar->northModifier = c.northModifier;
  frame();

  engine::Image* icon = markerOf(*target);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->transform().parent(), layer);
  glm::vec2 got = offsetOf(*target);
  EXPECT_NEAR(got.x, c.offset.x, kEps);
  EXPECT_NEAR(got.y, c.offset.y, kEps);
  EXPECT_NEAR(icon->transform().localScale().x, c.scale, kEps);
}

// Defaults: radius 20, sticky at n = 1, cull at n = 1.5; n = 1 is the ellipse inscribed in the panel.
INSTANTIATE_TEST_SUITE_P(
    Radar, MarkerPlacement,
    ::testing::Values(MarkerCase{"Ahead", {0, 0, 10}, 0, true, 0, {0, 25}},
                      MarkerCase{"Behind", {0, 0, -10}, 0, true, 0, {0, -25}},
                      MarkerCase{"Starboard", {10, 0, 0}, 0, true, 0, {50, 0}},
                      MarkerCase{"Port", {-10, 0, 0}, 0, true, 0, {-50, 0}},
                      MarkerCase{"DiagonalUsesBothPanelSides", {10, 0, 10}, 0, true, 0, {50, 25}},
                      MarkerCase{"OnTheRim", {0, 0, 20}, 0, true, 0, {0, 50}},
                      MarkerCase{"StuckToTheRim", {0, 0, 25}, 0, true, 0, {0, 50}},
                      MarkerCase{"StuckToTheRimToPort", {-25, 0, 0}, 0, true, 0, {-100, 0}},
                      MarkerCase{
                          "ExactlyAtTheCullDistanceDrawnOutsideTheRim", {0, 0, 30}, 0, true, 0, {0, 75}},
                      // Heading-up: what lies ahead of a boat heading east is drawn at the top.
                      MarkerCase{"HeadingUpTurnsWithTheBoat", {10, 0, 0}, 90, true, 0, {0, 25}},
                      MarkerCase{"HeadingUpWestIsBehindABoatHeadingEast", {-10, 0, 0}, 90, true, 0, {0, -25}},
                      // North-up: turning the boat changes nothing.
                      MarkerCase{"NorthUpIgnoresTheHeading", {10, 0, 0}, 90, false, 0, {50, 0}},
                      // northModifier turns every marker by its angle, in both modes.
                      MarkerCase{"NorthModifierHeadingUp", {0, 0, 10}, 0, true, 90, {50, 0}},
                      MarkerCase{"NorthModifierNorthUp", {0, 0, 10}, 45, false, 90, {50, 0}},
                      MarkerCase{"NorthModifierAgainstTheHeading", {10, 0, 0}, 90, true, 90, {50, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(RadarFixture, FarMarkersVanishInPlaceAndComeBackThroughTheRimBand) {
  engine::SceneObject* target = nullptr;
  build([&] { target = &tracked("Shark", {0, 0, 10}); });
  frame();
  const glm::vec3 drawnAt = markerOf(*target)->transform().position();

  target->transform().setPosition({0, 0, 40});  // n = 2: hidden, not moved
  frame();
  engine::Transform& marker = markerOf(*target)->transform();
  EXPECT_EQ(marker.localScale(), glm::vec3(0.0f));
  EXPECT_EQ(marker.position(), drawnAt);

  target->transform().setPosition({0, 0, 30.0001f});  // just beyond the cull distance
  frame();
  EXPECT_EQ(marker.localScale(), glm::vec3(0.0f));

  target->transform().setPosition({0, 0, 25});  // the rim band restores the scale
  frame();
  EXPECT_EQ(marker.localScale(), glm::vec3(1.0f));
  EXPECT_NEAR(offsetOf(*target).y, 50.0f, kEps);

  target->transform().setPosition({0, 0, 10});  // and it stays visible inside
  frame();
  EXPECT_EQ(marker.localScale(), glm::vec3(1.0f));
  EXPECT_NEAR(offsetOf(*target).y, 25.0f, kEps);
}

TEST_F(RadarFixture, MovingTheBoatShiftsMarkersAndTheyFollowEveryFrame) {
  engine::SceneObject* target = nullptr;
  build([&] { target = &tracked("Spot", {0, 0, 10}); });
  radar->markerCompassing = false;
  frame();
  boat->setPosition({0, 0, 10});  // now level with the spot
  frame();
  EXPECT_NEAR(offsetOf(*target).y, 0.0f, kEps);
  boat->setPosition({-10, 0, 10});
  boat->setEulerAngles({0, 70, 0});  // north-up: the turn does not count
  frame();
  EXPECT_NEAR(offsetOf(*target).x, 50.0f, kEps);
  EXPECT_NEAR(offsetOf(*target).y, 0.0f, kEps);
}

TEST_F(RadarFixture, OnAScaledCanvasTheRimStaysOnThePanelAsDrawnAndMarkersKeepTheirSize) {
  screen.setSize(3840, 2160);  // canvas scale 2
  engine::SceneObject* ahead = nullptr;
  engine::SceneObject* starboard = nullptr;
  build([&] {
    ahead = &tracked("Ahead", {0, 0, 20});
    starboard = &tracked("Starboard", {20, 0, 0});
  });
  frame();
  auto corners = panel->getComponent<engine::RectTransform>()->worldCorners();
  const glm::vec2 topMiddle = (corners[1] + corners[2]) * 0.5f;
  const glm::vec2 rightMiddle = (corners[2] + corners[3]) * 0.5f;
  glm::vec3 a = markerOf(*ahead)->transform().position();
  glm::vec3 s = markerOf(*starboard)->transform().position();
  EXPECT_NEAR(a.x, topMiddle.x, kEps);
  EXPECT_NEAR(a.y, topMiddle.y, kEps);
  EXPECT_NEAR(s.x, rightMiddle.x, kEps);
  EXPECT_NEAR(s.y, rightMiddle.y, kEps);
  // Drawn at the canvas's scale, like the template would be.
  EXPECT_NEAR(markerOf(*ahead)->transform().lossyScale().x, 2.0f, kEps);
}

// --- minimap ---------------------------------------------------------------------------------------------

struct MiniMapCase {
  std::string name;
  bool headingUp;
  float boatYaw;
  float northModifier;
  glm::vec3 up;  // the camera's up: the direction drawn at the top of the minimap
  friend void PrintTo(const MiniMapCase& c, std::ostream* os) { *os << c.name; }
};

class MiniMap : public RadarFixture, public ::testing::WithParamInterface<MiniMapCase> {};

TEST_P(MiniMap, HoversOverTheBoatLookingDownAtTheRadarsRange) {
  const MiniMapCase& c = GetParam();
  engine::Camera* camera = nullptr;
  build([&] {
    engine::SceneObject& o = world->createObject("miniMapCamera");
    camera = &o.addComponent<engine::Camera>();
    camera->setOrthographic(true);
    radar->miniMapCamera = camera;
  });
  radar->radarRadius = 35.0f;
  radar->markerCompassing = c.headingUp;
  radar->northModifier = c.northModifier;
  boat->setPosition({5.0f, 0.4f, 7.0f});
  boat->setEulerAngles({0.0f, c.boatYaw, 0.0f});
  frame();

  engine::Transform& t = camera->transform();
  EXPECT_EQ(t.parent(), boat);
  EXPECT_NEAR(camera->orthographicSize(), 35.0f, kEps);
  auto near = [](glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
    EXPECT_NEAR(got.z, want.z, kEps);
  };
  near(t.position(), {5.0f, BinnacleScript::kMiniMapHeight, 7.0f});
  near(t.forward(), {0.0f, -1.0f, 0.0f});
  near(t.up(), c.up);

  // It follows the boat, staying at its height whatever the boat's.
  boat->setPosition({-20.0f, 2.0f, 3.0f});
  frame();
  near(t.position(), {-20.0f, BinnacleScript::kMiniMapHeight, 3.0f});
}

const float kSin30 = 0.5f;
const float kCos30 = 0.8660254f;

INSTANTIATE_TEST_SUITE_P(
    Radar, MiniMap,
    ::testing::Values(MiniMapCase{"HeadingUp", true, 30, 0, {kSin30, 0, kCos30}},
                      MiniMapCase{"NorthUp", false, 30, 0, {0, 0, 1}},
                      MiniMapCase{"NorthUpWithNorthModifier", false, 30, 90, {-1, 0, 0}},
                      MiniMapCase{"HeadingUpWithNorthModifier", true, 120, 90, {kSin30, 0, kCos30}}),
    [](const auto& info) { return info.param.name; });

// --- compass ---------------------------------------------------------------------------------------------

struct DialCase {
  std::string name;
  float boatYaw;
  float northModifier;
  glm::vec2 up;     // screen direction of the dial's top, forward dial
  glm::vec2 upRev;  // the same for a reversed dial
  friend void PrintTo(const DialCase& c, std::ostream* os) { *os << c.name; }
};

class CompassDial : public RadarFixture, public ::testing::WithParamInterface<DialCase> {};

TEST_P(CompassDial, TurnsWithTheHeading) {
  const DialCase& c = GetParam();
  engine::SceneObject* dial = nullptr;
  engine::SceneObject* reversed = nullptr;
  build([&] {
    dial = &world->createObject("compassingObjects", panel);
    dial->addComponent<engine::RectTransform>();
    reversed = &world->createObject("reverseCompassingObjects", panel);
    reversed->addComponent<engine::RectTransform>();
    radar->compassingObjects.push_back(dial);
    radar->reverseCompassingObjects.push_back(reversed);
  });
  radar->northModifier = c.northModifier;
  boat->setEulerAngles({0.0f, c.boatYaw, 0.0f});
  frame();
  glm::vec3 up = dial->transform().up();
  glm::vec3 upRev = reversed->transform().up();
  EXPECT_NEAR(up.x, c.up.x, kEps);
  EXPECT_NEAR(up.y, c.up.y, kEps);
  EXPECT_NEAR(upRev.x, c.upRev.x, kEps);
  EXPECT_NEAR(upRev.y, c.upRev.y, kEps);
  EXPECT_NEAR(up.z, 0.0f, kEps);  // turned in the screen's plane only
}

// Heading east, a compass rose turns a quarter anticlockwise so that its north points left.
INSTANTIATE_TEST_SUITE_P(Radar, CompassDial,
                         ::testing::Values(DialCase{"North", 0, 0, {0, 1}, {0, 1}},
                                           DialCase{"East", 90, 0, {-1, 0}, {1, 0}},
                                           DialCase{"South", 180, 0, {0, -1}, {0, -1}},
                                           DialCase{"NorthModifierCancelsTheHeading", 90, 90, {0, 1}, {0, 1}},
                                           DialCase{"NorthModifierAlone", 0, 90, {1, 0}, {-1, 0}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace trawler::test
