// The radar as the HUD carries it: built by buildRadarPanel, driven by a level's boat and tracked objects.
#include "game/navigation/radar_prefab.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/camera.h"
#include "radar_fixture.h"

namespace trawler::test {
namespace {

// Builds a level with a boat, a main camera and a HUD, lets buildRadarPanel add the radar, and
// checks its wiring, the markers on its panel and the minimap camera. buildLevel has to run first
// in each test, because the pointers to the tracked objects and the inherited boat, panel, radar
// and layer are filled in there. Tests then place the objects and call frame(), after which the
// markers and the camera reflect those positions.
class RadarPrefab : public RadarFixture {
 protected:
  void buildLevel() {
    engine::World::CreationBatch batch(*world);
    engine::SceneObject& b = world->createObject("Boat");
    b.setTag("Player");
    boat = &b.transform();
    world->createObject("Main Camera").setTag("MainCamera");
    engine::SceneObject& canvas = world->createObject("HUD");
    canvas.addComponent<engine::Canvas>();
    panel = &buildRadarPanel(*world, canvas);
    radar = panel->getComponent<BinnacleScript>();
    layer = panel->transform().find(BinnacleScript::kRadarLayerName);
    spot = &world->createObject("Spot");
    spot->setTag("Fuel");
    trackOnRadar(*spot, *panel, RadarMarkerKind::FishingSpot);
    shark = &world->createObject("shark");
    trackOnRadar(*shark, *panel, RadarMarkerKind::Shark);
    finish = &world->createObject("EndStation");
    trackOnRadar(*finish, *panel, RadarMarkerKind::Finish);
  }

  engine::SceneObject* spot = nullptr;
  engine::SceneObject* shark = nullptr;
  engine::SceneObject* finish = nullptr;
};

TEST_F(RadarPrefab, WiresTheRadarItsLayerTemplatesDialAndMinimapCamera) {
  buildLevel();
  ASSERT_NE(radar, nullptr);
  EXPECT_EQ(panel->name(), "Radar");
  EXPECT_EQ(radar->radarLayer.get(), layer);
  ASSERT_EQ(radar->compassingObjects.size(), 1u);
  EXPECT_EQ(radar->compassingObjects[0]->name(), "compassingObjects");
  ASSERT_TRUE(radar->defaulMarkerImage);
  EXPECT_EQ(radar->defaulMarkerImage->object().name(), "defaulMarkerImage");
  EXPECT_FALSE(radar->defaulMarkerImage->object().activeInHierarchy());  // templates are never drawn

  std::set<std::string> sprites;
  for (RadarMarkerKind kind : {RadarMarkerKind::Default, RadarMarkerKind::FishingSpot, RadarMarkerKind::Shark,
                               RadarMarkerKind::Finish}) {
    engine::Image* t = radarMarkerTemplate(*panel, kind);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sprite, radarMarkerSprite(kind));
    sprites.insert(t->sprite);
  }
  EXPECT_EQ(sprites.size(), 4u) << "every kind has a shape of its own";

  engine::Camera* camera = radar->miniMapCamera.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->object().name(), "miniMapCamera");
  EXPECT_TRUE(camera->orthographic());
  EXPECT_EQ(camera->targetTexture(), kMiniMapTexture);
  // The level's own camera is found by this tag, so a second object carrying it could be picked up
  // in its place.
  EXPECT_NE(camera->object().tag(), "MainCamera");
  auto* miniMap = panel->transform().find("MiniMap");
  ASSERT_NE(miniMap, nullptr);
  EXPECT_EQ(miniMap->object().getComponent<engine::Image>()->sprite, kMiniMapTexture);
}

TEST_F(RadarPrefab, ShowsEachKindWithItsOwnShapeAtItsBearing) {
  buildLevel();
  spot->transform().setPosition({0, 0, 20});      // dead ahead, on the rim
  shark->transform().setPosition({10, 0, 0});     // to starboard
  finish->transform().setPosition({0, 0, -100});  // far out of range
  frame();

  ASSERT_EQ(BinnacleScript::radarMarkers(*world).size(), 3u);
  EXPECT_EQ(markerOf(*spot)->sprite, "marker_spot");
  EXPECT_EQ(markerOf(*shark)->sprite, "marker_shark");
  EXPECT_EQ(markerOf(*finish)->sprite, "marker_finish");
  EXPECT_TRUE(markerOf(*spot)->object().activeInHierarchy());

  auto corners = panel->getComponent<engine::RectTransform>()->worldCorners();
  // Corners 1 and 2 are the upper two, so their midpoint is where a target dead ahead at full
  // range belongs.
  const glm::vec2 topMiddle = (corners[1] + corners[2]) * 0.5f;
  glm::vec3 s = markerOf(*spot)->transform().position();
  EXPECT_NEAR(s.x, topMiddle.x, 1e-3f);
  EXPECT_NEAR(s.y, topMiddle.y, 1e-3f);
  const float width = corners[2].x - corners[1].x;
  // The shark is 10 units off where the rim stands for 20, so it sits halfway from centre to edge:
  // 10 / 20 of half the width is a quarter of the width.
  EXPECT_NEAR(offsetOf(*shark).x, width * 0.25f, 1e-3f);
  // Out of range hides a marker by scaling it to zero; its entry stays, which is why three are
  // counted above.
  EXPECT_EQ(markerOf(*finish)->transform().localScale(), glm::vec3(0.0f));

  // The netted shark leaves the radar with its marker.
  engine::Ref<engine::SceneObject> sharkMarker(&markerOf(*shark)->object());
  // Deactivating the owner takes its entry out, and the marker object is gone after the next
  // frame, which the Ref taken beforehand shows by turning false.
  shark->setActive(false);
  frame();
  EXPECT_FALSE(sharkMarker);
  EXPECT_EQ(BinnacleScript::radarMarkers(*world).size(), 2u);
}

TEST_F(RadarPrefab, MinimapCameraFollowsTheBoatAtTheRadarsRange) {
  buildLevel();
  radar->radarRadius = 45.0f;
  boat->setPosition({30.0f, 0.5f, -12.0f});
  boat->setEulerAngles({0.0f, 90.0f, 0.0f});
  frame();
  engine::Camera& camera = *radar->miniMapCamera;
  EXPECT_EQ(camera.transform().parent(), boat);
  // The orthographic size is half the height of the view, so a size equal to the radius makes the
  // picture reach exactly as far as the radar.
  EXPECT_NEAR(camera.orthographicSize(), 45.0f, 1e-4f);
  glm::vec3 p = camera.transform().position();
  EXPECT_NEAR(p.x, 30.0f, 1e-3f);
  // The boat floats at 0.5, yet the camera is at the plain constant: its height is a world height
  // and not an offset from the boat.
  EXPECT_NEAR(p.y, BinnacleScript::kMiniMapHeight, 1e-3f);
  EXPECT_NEAR(p.z, -12.0f, 1e-3f);
  glm::vec3 up = camera.transform().up();  // heading-up: the bow at the top
  EXPECT_NEAR(up.x, 1.0f, 1e-3f);
  EXPECT_NEAR(up.z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace trawler::test
