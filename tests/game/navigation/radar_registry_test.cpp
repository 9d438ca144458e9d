// The static registry of tracked objects and how tracked objects come and go from it.
#include <gtest/gtest.h>

#include "radar_fixture.h"

namespace trawler::test {
namespace {

// Checks the registry that BinnacleScript keeps for a world: how entries get in, in what order
// they stand, and what takes them out again. build() sets up the fixture's radar and runs a
// callback for adding or changing objects, and a following frame() lets the tracked scripts start
// and register, so before that frame the list is empty. Removal has two stages, with the entry
// leaving at once and the marker object being destroyed by the next frame; Ref handles taken
// beforehand show the second.
TEST_F(RadarFixture, TrackedObjectsRegisterAtStartWithACopyOfTheirMarker) {
  engine::SceneObject* plain = nullptr;
  engine::SceneObject* own = nullptr;
  engine::Image* ownTemplate = nullptr;
  build([&] {
    plain = &tracked("Spot", {0, 0, 5});
    own = &tracked("Finish", {0, 0, 8});
    ownTemplate = &world->instantiate(*defaultMarker);  // stands for a template of another shape
    ownTemplate->sprite = "marker_finish";
    ownTemplate->object().setActive(false);
    own->getComponent<BinnacleTrackedObjectScript>()->radarMarkerImage = ownTemplate;
  });
  EXPECT_TRUE(BinnacleScript::radarMarkers(*world).empty());  // nothing before the start
  frame();

  ASSERT_EQ(BinnacleScript::radarMarkers(*world).size(), 2u);
  EXPECT_EQ(BinnacleScript::radarMarkers(*world)[0].owner.get(), plain);  // registration order
  engine::Image* plainIcon = markerOf(*plain);
  engine::Image* ownIcon = markerOf(*own);
  ASSERT_NE(plainIcon, nullptr);
  ASSERT_NE(ownIcon, nullptr);
  // The icon has to be a copy, since removing an entry destroys its icon's object and would
  // otherwise take the shared template along.
  EXPECT_NE(plainIcon, defaultMarker);
  EXPECT_EQ(plainIcon->sprite, "marker_default");
  EXPECT_EQ(ownIcon->sprite, "marker_finish");
  EXPECT_TRUE(plainIcon->object().activeInHierarchy());
  EXPECT_TRUE(own->getComponent<BinnacleTrackedObjectScript>()->onRadar());
}

// The tracked object exists before any radar in its scene, so the default marker can't be looked
// up when the object is created; it has to be resolved at the start, when the whole scene is
// there.
TEST_F(RadarFixture, ObjectsBuiltBeforeTheRadarStillGetTheDefaultMarker) {
  build();
  // A second scene built in the opposite order: the tracked object is created first.
  world->scenes().add("Reversed", [this](engine::World& w) {
    tracked("Early", {0, 0, 5});
    engine::SceneObject& b = w.createObject("Boat");
    b.setTag("Player");
    engine::SceneObject& canvas = w.createObject("HUD");
    canvas.addComponent<engine::Canvas>();
    engine::SceneObject& p = w.createObject("Radar", &canvas);
    p.addComponent<engine::RectTransform>();
    w.createObject(BinnacleScript::kRadarLayerName, &p).addComponent<engine::RectTransform>();
    engine::SceneObject& t = w.createObject("marker", &w.createObject("Templates", &p));
    t.parent()->setActive(false);
    // A sprite name unlike the first level's marker_default tells the new radar's template from a
    // leftover of the old one.
    t.addComponent<engine::Image>().sprite = "late_default";
    p.addComponent<BinnacleScript>().defaulMarkerImage = t.getComponent<engine::Image>();
  });
  ASSERT_TRUE(world->loadSceneNow("Reversed"));
  frame();
  ASSERT_EQ(BinnacleScript::radarMarkers(*world).size(), 1u);
  EXPECT_EQ(BinnacleScript::radarMarkers(*world)[0].icon->sprite, "late_default");
}

TEST_F(RadarFixture, DisablingDeactivatingAndDestroyingRemoveTheEntryAndItsMarkerObject) {
  engine::SceneObject* spot = nullptr;
  engine::SceneObject* other = nullptr;
  build([&] {
    other = &tracked("Other", {0, 0, 3});
    spot = &tracked("Spot", {0, 0, 5});
  });
  frame();
  auto& script = *spot->getComponent<BinnacleTrackedObjectScript>();

  struct Step {
    const char* what;
    void (*off)(engine::SceneObject&, BinnacleTrackedObjectScript&);
    void (*on)(engine::SceneObject&, BinnacleTrackedObjectScript&);
  };
  const Step steps[] = {
      {"component", [](auto&, auto& s) { s.setEnabled(false); }, [](auto&, auto& s) { s.setEnabled(true); }},
      {"object", [](auto& o, auto&) { o.setActive(false); }, [](auto& o, auto&) { o.setActive(true); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Taken anew in each round, because switching the object back on gives it a new marker.
    engine::Ref<engine::SceneObject> marker(&markerOf(*spot)->object());
    step.off(*spot, script);
    // The entry is gone before a frame has run, so code reading the registry right after the
    // switch no longer finds the object.
    EXPECT_TRUE(entriesOf(*spot).empty());
    EXPECT_FALSE(script.onRadar());
    frame();
    EXPECT_FALSE(marker) << "the marker's object is destroyed, not left bare under the layer";
    step.on(*spot, script);
    frame();
    ASSERT_EQ(entriesOf(*spot).size(), 1u);
    // Enabling what is already enabled adds nothing.
    step.on(*spot, script);
    frame();
    EXPECT_EQ(entriesOf(*spot).size(), 1u);
  }

  engine::Ref<engine::SceneObject> marker(&markerOf(*spot)->object());
  world->destroy(*spot);
  frame();
  EXPECT_FALSE(marker);
  ASSERT_EQ(BinnacleScript::radarMarkers(*world).size(), 1u);
  EXPECT_EQ(BinnacleScript::radarMarkers(*world)[0].owner.get(), other);
  EXPECT_NE(markerOf(*other), nullptr);
}

// The clone copies the script of an object that is already registered. It must not take over that
// registration, because a shared marker would vanish for both as soon as one of them left.
TEST_F(RadarFixture, ACopyOfATrackedObjectIsTrackedOnItsOwn) {
  engine::SceneObject* shark = nullptr;
  build([&] { shark = &tracked("shark", {0, 0, 5}); });
  frame();
  engine::SceneObject& copy = world->instantiate(*shark);
  frame();
  ASSERT_EQ(BinnacleScript::radarMarkers(*world).size(), 2u);
  EXPECT_NE(markerOf(copy), nullptr);
  EXPECT_NE(markerOf(copy), markerOf(*shark));
}

TEST_F(RadarFixture, RemoveRadarObjectDropsEveryEntryOfItsOwnerAndKeepsTheOrder) {
  build();
  frame();
  engine::SceneObject& a = world->createObject("a");
  engine::SceneObject& b = world->createObject("b");
  engine::SceneObject& c = world->createObject("c");
  // With null for the template the default marker is copied, so no tracked script or image is
  // needed here.
  engine::Image* firstOfB = BinnacleScript::RegisterRadarObject(b, nullptr);
  BinnacleScript::RegisterRadarObject(a, nullptr);
  engine::Image* secondOfB = BinnacleScript::RegisterRadarObject(b, nullptr);
  BinnacleScript::RegisterRadarObject(c, nullptr);
  ASSERT_NE(firstOfB, nullptr);
  ASSERT_NE(secondOfB, firstOfB);
  engine::Ref<engine::SceneObject> m1(&firstOfB->object()), m2(&secondOfB->object());

  // The list reads b, a, b, c, so one call must drop entries 0 and 2. Filling a gap from the back
  // would put c ahead of a, which the index checks below rule out.
  BinnacleScript::RemoveRadarObject(b);
  frame();
  ASSERT_EQ(BinnacleScript::radarMarkers(*world).size(), 2u);
  EXPECT_EQ(BinnacleScript::radarMarkers(*world)[0].owner.get(), &a);
  EXPECT_EQ(BinnacleScript::radarMarkers(*world)[1].owner.get(), &c);
  EXPECT_FALSE(m1);
  EXPECT_FALSE(m2);
  BinnacleScript::RemoveRadarObject(b);  // nothing left of it: no change
  EXPECT_EQ(BinnacleScript::radarMarkers(*world).size(), 2u);

  // An owner that went without removing itself is skipped, not dereferenced.
  world->destroy(a);
  // The object a was registered by a direct call and has no tracked script to take its entry out
  // when it is destroyed.
  frame();
  EXPECT_NE(markerOf(c), nullptr);
}

TEST_F(RadarFixture, ASceneChangeEmptiesTheRegistry) {
  build([&] {
    tracked("Spot", {0, 0, 5});
    tracked("shark", {5, 0, 5});
  });
  frame();
  ASSERT_EQ(BinnacleScript::radarMarkers(*world).size(), 2u);
  world->scenes().add("Next", [](engine::World&) {});
  world->loadScene("Next");
  frame();
  EXPECT_TRUE(BinnacleScript::radarMarkers(*world).empty());
  EXPECT_FALSE(BinnacleScript::fallbackMarkerImage(*world));  // the old radar's marker went with its scene
}

TEST_F(RadarFixture, MissingPiecesAreReportedAndNothingIsDrawnThatNeedsThem) {
  engine::SceneObject* spot = nullptr;
  build([&] {
    // The callback takes away what build() has already set up, so each piece is missing by the
    // time the scripts start.
    spot = &tracked("Spot", {0, 0, 5});
    radar->defaulMarkerImage.reset();
    boat->object().setTag("Untagged");
    world->findWithTag("MainCamera")->setTag("Untagged");
    layer->object().setName("Layer");
  });
  frame();
  frame();
  EXPECT_TRUE(logged("RADAR: You must assign a default marker image"));
  EXPECT_TRUE(logged("RADAR: You must assign a player!"));
  EXPECT_TRUE(logged("RADAR: You must assign a playerCamera!"));
  EXPECT_TRUE(logged("needs a child named \"__RadarLayer\""));
  EXPECT_TRUE(logged("'Spot' has no marker image"));
  // Without a marker to copy there is no registration at all, so the list holds no entry with a
  // null icon.
  EXPECT_TRUE(BinnacleScript::radarMarkers(*world).empty());
  EXPECT_FALSE(spot->getComponent<BinnacleTrackedObjectScript>()->onRadar());
}

// Zero is the edge of the rule that the radius must be positive. Registration doesn't depend on
// the radius, so the marker exists, but it is not put under the radar layer.
TEST_F(RadarFixture, ANonPositiveRadiusIsReportedAndDrawsNothing) {
  engine::SceneObject* spot = nullptr;
  build([&] {
    spot = &tracked("Spot", {0, 0, 5});
    radar->radarRadius = 0.0f;
  });
  frame();
  EXPECT_TRUE(logged("radarRadius must be a positive number"));
  ASSERT_NE(markerOf(*spot), nullptr);
  EXPECT_EQ(markerOf(*spot)->transform().parent(), nullptr);  // registered, never placed
}

}  // namespace
}  // namespace trawler::test
