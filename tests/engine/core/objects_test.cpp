/*
 * Checks how a world's objects are found, copied, referenced and posed. Lookups and references are
 * compared by address, so they must yield the very object meant and not one that looks alike.
 * Recorder components serve as payload: their plain fields show what a copy carries over, and
 * their link and peer references show which targets are swapped for those inside the copy.
 * Destruction takes hold only as a frame runs, so the tests of it call frame() before they look.
 */
#include <gtest/gtest.h>

#include "engine/math/math.h"
#include "support/recorder.h"

using engine::Ref;
using engine::SceneObject;
using engine::World;
using testing_support::journal;
using testing_support::Recorder;

namespace {
// The tolerance is absolute and applies to each component, because rotations built from degrees
// seldom give an exact 0 or 1.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Objects, LookupsFindActiveObjectsInCreationOrder) {
  World w;
  auto& a = w.createObject("boat");
  a.setTag("Player");
  auto& b = w.createObject("boat");
  b.setTag("Player");
  EXPECT_EQ(w.find("boat"), &a);
  EXPECT_EQ(w.findWithTag("Player"), &a);
  // From here the lookups part ways: find and findAllWithTag skip the inactive object and see only
  // b, while findAny still returns a, the first created.
  a.setActive(false);
  EXPECT_EQ(w.find("boat"), &b);
  EXPECT_EQ(w.findAny("boat"), &a);
  EXPECT_EQ(w.findAllWithTag("Player").size(), 1u);
  auto& r = b.addComponent<Recorder>();
  EXPECT_EQ(w.findComponent<Recorder>(), &r);
  b.setActive(false);
  EXPECT_EQ(w.findComponent<Recorder>(), nullptr);
}

TEST(Objects, TemplateCopiesKeepFieldsAndPointInsideTheCopy) {
  World w;
  journal().clear();
  SceneObject& tmpl = w.createObject("Shark");
  tmpl.setTag("shark");
  SceneObject& fin = w.createObject("Fin", &tmpl);
  fin.transform().setLocalPosition({0, 1, 0});
  SceneObject& outside = w.createObject("Boat");
  auto& r = tmpl.addComponent<Recorder>();
  r.label = "shark";
  r.counter = 7;
  r.link = &fin;  // inside the template: follows the copy
  r.peer = nullptr;
  auto& finRec = fin.addComponent<Recorder>();
  finRec.link = &outside;  // outside: stays
  finRec.peer = &r;        // component inside: follows the copy
  tmpl.setActive(false);   // templates sit inactive

  // The links run both ways, from the template down to its fin and from the fin's recorder back
  // up, so neither can be settled by copying the objects in order alone.
  SceneObject& copy = w.instantiate(tmpl);
  EXPECT_EQ(copy.name(), "Shark(Clone)");
  EXPECT_EQ(copy.tag(), "shark");
  // The copy takes over the template's inactive state, so whoever instantiates one has to activate
  // it.
  EXPECT_FALSE(copy.activeSelf());
  copy.setActive(true);
  auto* cr = copy.getComponent<Recorder>();
  ASSERT_NE(cr, nullptr);
  EXPECT_EQ(cr->counter, 7);
  EXPECT_EQ(cr->label, "shark");
  ASSERT_EQ(copy.transform().childCount(), 1u);
  SceneObject& copyFin = copy.transform().child(0).object();
  EXPECT_EQ(cr->link.get(), &copyFin);
  auto* cfr = copyFin.getComponent<Recorder>();
  EXPECT_EQ(cfr->link.get(), &outside);
  EXPECT_EQ(cfr->peer.get(), cr);
  expectNear(copyFin.transform().localPosition(), {0, 1, 0});
}

TEST(Objects, RefsReadEmptyAfterDestruction) {
  World w;
  auto& o = w.createObject("x");
  Ref<SceneObject> a(o);
  Ref<SceneObject> b = a;
  Ref<engine::Transform> t(&o.transform());
  w.destroy(o);
  // destroy() only marks the object; the references empty once the frame has run, and the
  // transform's goes with its object.
  w.frame(0.01f);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(t);
  EXPECT_EQ(a.get(), nullptr);
}

TEST(Objects, RefsIntoACopyReadEmptyOnceItsTargetsGoEvenWhereNewOnesAreMade) {
  World w;
  SceneObject& tmpl = w.createObject("Shark");
  SceneObject& fin = w.createObject("Fin", &tmpl);
  auto& r = tmpl.addComponent<Recorder>();
  auto& finRec = fin.addComponent<Recorder>();
  r.link = &fin;
  r.peer = &finRec;
  SceneObject& copy = w.instantiate(tmpl);
  auto* cr = copy.getComponent<Recorder>();
  SceneObject& copyFin = copy.transform().child(0).object();
  ASSERT_EQ(cr->link.get(), &copyFin);
  ASSERT_EQ(cr->peer.get(), copyFin.getComponent<Recorder>());
  w.destroy(copyFin);
  w.frame(0.01f);
  EXPECT_FALSE(cr->link);
  EXPECT_FALSE(cr->peer);
  // New objects and components may take the freed places; the old references must not come back to life.
  for (int i = 0; i < 50; ++i) w.createObject("Fin", &copy).addComponent<Recorder>();
  EXPECT_FALSE(cr->link);
  EXPECT_FALSE(cr->peer);
  // The template's own references aim at the original fin, which the copy's loss must not touch.
  EXPECT_EQ(r.link.get(), &fin);
  EXPECT_EQ(r.peer.get(), &finRec);
}

TEST(Objects, ReparentingKeepsOrDropsTheWorldPose) {
  World w;
  auto& p = w.createObject("p");
  p.transform().setPosition({10, 0, 0});
  p.transform().setEulerAngles({0, 90, 0});
  auto& c = w.createObject("c");
  c.transform().setPosition({10, 0, 5});

  // With true the world pose stays and the local one is worked out: the offset from the parent is
  // (0, 0, 5), and the turned parent's right axis is (0, 0, -1), which gives -5 along local x.
  c.transform().setParent(&p.transform(), true);
  expectNear(c.transform().position(), {10, 0, 5});
  expectNear(c.transform().localPosition(), {-5, 0, 0});  // +z of the world is -x of a parent turned 90

  // With false the local values stay instead, so (-5, 0, 0) is now read as a world position and
  // the object jumps there from (10, 0, 5).
  c.transform().setParent(nullptr, false);
  expectNear(c.transform().position(), {-5, 0, 0});
}

TEST(Objects, PointsAndDirectionsConvertBetweenSpaces) {
  World w;
  auto& o = w.createObject("o");
  o.transform().setPosition({1, 2, 3});
  o.transform().setEulerAngles({0, 90, 0});
  o.transform().setLocalScale({2, 2, 2});
  expectNear(o.transform().forward(), {1, 0, 0});
  expectNear(o.transform().right(), {0, 0, -1});
  // Scale comes first, then rotation, then position: (0, 0, 1) grows to (0, 0, 2), turns to (2, 0,
  // 0) and lands on (3, 2, 3).
  expectNear(o.transform().transformPoint({0, 0, 1}), {3, 2, 3});
  expectNear(o.transform().inverseTransformPoint({3, 2, 3}), {0, 0, 1});
  // A direction is only rotated and keeps its length; transformVector below also scales, giving 2,
  // but neither adds the position.
  expectNear(o.transform().transformDirection({0, 0, 1}), {1, 0, 0});
  expectNear(o.transform().inverseTransformDirection({1, 0, 0}), {0, 0, 1});
  expectNear(o.transform().transformVector({0, 0, 1}), {2, 0, 0});
}

TEST(Objects, TurningInLocalAndWorldAxesAndLookingAt) {
  World w;
  auto& o = w.createObject("o");
  o.transform().setEulerAngles({0, 90, 0});
  // The axis matters here: a pitch about the world's x would leave a forward of (1, 0, 0) where it
  // is.
  o.transform().rotate(glm::vec3(90, 0, 0), engine::Space::Local);  // pitch down about its own right axis
  expectNear(o.transform().forward(), {0, -1, 0});
  o.transform().setEulerAngles({0, 0, 0});
  o.transform().rotate(glm::vec3(0, 45, 0), engine::Space::World);
  EXPECT_NEAR(o.transform().eulerAngles().y, 45.0f, 1e-3f);

  // From the origin the target point is also the direction, so equal x and z parts mean a heading
  // of 45.
  o.transform().setPosition({0, 0, 0});
  o.transform().lookAt({10, 0, 10});
  EXPECT_NEAR(o.transform().eulerAngles().y, 45.0f, 1e-3f);
  o.transform().lookAt({0, 10, 10});
  EXPECT_NEAR(o.transform().eulerAngles().x, 315.0f, 1e-3f);  // looking up is a negative pitch
}

TEST(Objects, HelperObjectsNameTheirTypesWithoutNamespaces) {
  EXPECT_EQ(Recorder::staticTypeName(), "Recorder");
}
