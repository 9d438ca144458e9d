/*
 * Runs small scenes through the frame loop and checks the trigger and collision callbacks that
 * come out: who is told, about which collider, in which step and how often. A test builds named
 * objects with the fixture's helpers, hangs recorders on them, moves or drops them for a set
 * number of frames, then reads the shared events list. Nothing clears that list within a test, so
 * later counts include earlier events. Receivers are matched by object name, so names within a
 * scene must differ.
 */
#include <algorithm>
#include <set>
#include <string>

#include "physics_fixture.h"

using engine::Collider;
using physics_testing::ContactEvent;
using physics_testing::ContactLog;
using physics_testing::expectNear;
using physics_testing::PhysicsFixture;

namespace {

class Contacts : public PhysicsFixture {
 protected:
  // Returns a pointer into events, or null when nothing matches. The next recorded event may move
  // the vector's storage, so look the event up again after running more frames.
  const ContactEvent* first(const std::string& receiver, const std::string& what) const {
    for (const ContactEvent& e : events)
      if (e.receiver == receiver && e.what == what) return &e;
    return nullptr;
  }
  // Enter once, a stay in every step between, exit once; nothing before or after.
  void expectOnePassage(const std::string& receiver, const std::string& kind) {
    // Gathers the receiver's events whichever object caused them, so the check suits only a
    // receiver that meets a single other collider.
    std::vector<const ContactEvent*> mine;
    for (const ContactEvent& e : events)
      if (e.receiver == receiver) mine.push_back(&e);
    // Enter, one stay and exit make three, which also keeps the size() - 2 index below in range. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GE(mine.size(), 3u) << receiver;
    EXPECT_EQ(mine.front()->what, kind + " enter") << receiver;
    EXPECT_EQ(mine.back()->what, kind + " exit") << receiver;
    for (std::size_t i = 1; i + 1 < mine.size(); ++i) {
      EXPECT_EQ(mine[i]->what, kind + " stay") << receiver;
      EXPECT_EQ(mine[i]->frame, mine[i - 1]->frame + 1) << receiver << ": one stay per step";
    }
    EXPECT_EQ(mine.back()->frame, mine[mine.size() - 2]->frame + 1) << receiver;
  }
};

}  // namespace

TEST_F(Contacts, MovingTriggerThroughABodyEntersStaysAndExitsOnce) {
  auto& crate = object("Crate");
  box(crate);
  body(crate, 1.0f, false);
  log(crate);
  auto& shark = object("Shark", {-3, 0, 0});
  sphere(shark, 0.5f, true);
  log(shark);
  // The sphere goes from x = -3 to 3 and overlaps the crate while |x| < 1 (0.5 radius plus 0.5
  // half width), about ten steps, well over the five stays asked for below.
  for (int i = 0; i < 30; ++i) {
    shark.transform().translate({0.2f, 0, 0}, engine::Space::World);
    frames(1);
  }
  expectOnePassage("Crate", "trigger");
  expectOnePassage("Shark", "trigger");
  EXPECT_EQ(count("Crate", "trigger stay", "Shark"), count("Shark", "trigger stay", "Crate"));
  EXPECT_GE(count("Crate", "trigger stay"), 5);
  expectNear(crate.transform().position(), glm::vec3(0.0f), 1e-6f);  // a trigger pushes nothing
}

TEST_F(Contacts, PairsWithoutABodyReportOnlyThroughAMovingTrigger) {
  auto& a = object("ZoneA");
  box(a, {2, 2, 2}, true);
  log(a);
  auto& b = object("ZoneB", {1, 0, 0});
  box(b, {2, 2, 2}, true);
  log(b);
  auto& rock = object("Rock", {0, 5, 0});
  box(rock);
  log(rock);
  auto& reef = object("Reef", {0.5f, 5, 0});
  box(reef);
  log(reef);
  frames(5);
  EXPECT_TRUE(events.empty()) << "static colliders never meet";

  reef.transform().translate({0.1f, 0, 0});  // a moving solid collider against a static one: still nothing
  b.transform().translate({0.1f, 0, 0});     // a moving trigger: reports against the static one
  // The enter comes in the first of these steps and a stay in each of the other two, though ZoneB
  // moved only before the first.
  frames(3);
  EXPECT_EQ(count("ZoneA", "trigger enter", "ZoneB"), 1);
  EXPECT_EQ(count("ZoneB", "trigger enter", "ZoneA"), 1);
  EXPECT_EQ(count("ZoneA", "trigger stay", "ZoneB"), 2) << "it stays kinematic while it pauses";
  EXPECT_EQ(count("Rock", "collision enter"), 0);
  EXPECT_EQ(count("Reef", "collision enter"), 0);
}

TEST_F(Contacts, CollisionEnterCarriesTheOthersTagAndContactPoints) {
  auto& dock = ground("Dock");
  log(dock);
  auto& crate = object("Crate", {0, 3, 0});
  crate.setTag("Cargo");
  box(crate);
  auto& rb = body(crate);
  log(crate);
  // Four seconds: the crate falls 2 m, from y = 3 to rest at y = 1, in about 0.64 s and has the
  // remainder to settle and fall asleep.
  frames(200);

  EXPECT_EQ(count("Crate", "collision enter", "Ground"), 1);
  EXPECT_EQ(count("Crate", "collision exit"), 0);
  const ContactEvent* hit = first("Crate", "collision enter");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->collision.tag, "Dock");
  EXPECT_EQ(hit->collision.object, &dock);
  EXPECT_EQ(hit->collision.collider, dock.getComponent<engine::BoxCollider>());
  // Relative velocity is the other's minus the receiver's. A 2 m drop ends near sqrt(2 * 9.81 * 2)
  // = 6.3 m/s, so the crate reads about +6.3 and the dock about -6.3.
  EXPECT_GT(hit->collision.relativeVelocity.y, 5.0f) << "the dock rises toward the falling crate";
  ASSERT_FALSE(hit->collision.contacts.empty());
  for (const engine::ContactPoint& p : hit->collision.contacts) {
    EXPECT_NEAR(p.point.y, 0.5f, 0.1f);
    EXPECT_LE(std::abs(p.point.x), 0.51f);
    // Normals point from the other object toward the receiver: up for the crate, down for the
    // dock.
    expectNear(p.normal, glm::vec3(0, 1, 0), 1e-3f);
    EXPECT_LE(p.separation, 0.01f);
  }

  const ContactEvent* felt = first("Ground", "collision enter");
  ASSERT_NE(felt, nullptr);
  EXPECT_EQ(felt->collision.tag, "Cargo");
  EXPECT_EQ(felt->collision.object, &crate);
  ASSERT_FALSE(felt->collision.contacts.empty());
  expectNear(felt->collision.contacts[0].normal, glm::vec3(0, -1, 0), 1e-3f);
  EXPECT_LT(felt->collision.relativeVelocity.y, -5.0f);

  // Resting, and asleep by now, it still touches the dock: one stay per step to the end.
  EXPECT_TRUE(rb.sleeping());
  std::set<std::uint64_t> stayFrames;
  for (const ContactEvent& e : events) {
    if (e.receiver == "Crate" && e.what == "collision stay") {
      EXPECT_TRUE(stayFrames.insert(e.frame).second);
    }
  }
  EXPECT_EQ(*stayFrames.rbegin(), world.clock().frameCount());
  // The enter's own frame has no stay: an enter in frame 40 of 200 would leave 160 stays.
  EXPECT_EQ(stayFrames.size(), world.clock().frameCount() - hit->frame);

  // The jump parts the pair at once. The exit still names the other side but carries no contact
  // points, as nothing touches any more.
  crate.transform().setPosition({0, 10, 0});
  frames(3);
  EXPECT_EQ(count("Crate", "collision exit", "Ground"), 1);
  EXPECT_EQ(count("Ground", "collision exit", "Crate"), 1);
  const ContactEvent* left = first("Crate", "collision exit");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->collision.tag, "Dock");
  EXPECT_TRUE(left->collision.contacts.empty());
}

TEST_F(Contacts, BodyCollidersReportToTheirObjectAndToTheBody) {
  auto& dock = ground();
  log(dock);
  auto& hull = object("Hull", {0, 2, 0});
  body(hull, 50.0f);
  log(hull);
  box(object("Bow", {-3, 0.5f, 0}, &hull));  // first child of the compound, clear of the ground
  auto& keel = box(object("Keel", {0, -0.5f, 0}, &hull));
  log(keel.object());
  auto& net = box(object("Net", {0.8f, 0, 0}, &hull), {1, 1, 1}, true);  // overlaps the keel
  log(net.object());
  auto& zone = object("Zone", {3, 1, 0});
  // Spans x = 0 to 6, so it takes in the keel (-0.5 to 0.5) and the net (0.3 to 1.3) but not the
  // bow (-3.5 to -2.5). Hence two enters for the hull.
  box(zone, {6, 4, 2}, true);
  log(zone);
  frames(100);

  EXPECT_EQ(count("Keel", "collision enter", "Ground"), 1);
  EXPECT_EQ(count("Hull", "collision enter", "Ground"), 1);
  const ContactEvent* felt = first("Ground", "collision enter");
  ASSERT_NE(felt, nullptr);
  EXPECT_EQ(felt->collision.collider, &keel) << "the compound child that touched";
  EXPECT_EQ(felt->collision.object, &hull) << "the other side is the body's object";

  EXPECT_EQ(count("Net", "trigger enter", "Zone"), 1);
  EXPECT_EQ(count("Keel", "trigger enter", "Zone"), 1);
  EXPECT_EQ(count("Hull", "trigger enter", "Zone"), 2) << "once for each of its colliders";
  EXPECT_EQ(count("Zone", "trigger enter", "Net"), 1);
  EXPECT_EQ(count("Zone", "trigger enter", "Keel"), 1);
  EXPECT_EQ(count("Net", "trigger enter", "Keel"), 0) << "a body's colliders never meet each other";
  EXPECT_EQ(count("Net", "trigger enter", "Ground"), 0);
  EXPECT_NEAR(hull.transform().position().y, 1.5f, 0.03f);
}

TEST_F(Contacts, BodyAgainstBodyNamesTheChildrenThatTouched) {
  auto& barge = object("Barge");
  body(barge, 500.0f, false);
  log(box(object("BargeRight", {2, 0, 0}, &barge)).object());  // child 0
  log(box(object("BargeLeft", {-2, 0, 0}, &barge)).object());  // child 1
  auto& tug = object("Tug", {2, 0, 4});
  auto& rb = body(tug, 50.0f, false);
  log(box(object("TugStern", {0, 0, 1}, &tug)).object());  // child 0
  log(box(object("TugBow", {0, 0, -1}, &tug)).object());   // child 1
  // The bow heads for BargeRight, so child 1 of one body meets child 0 of the other; swapping the
  // two sides' child indices would name the wrong pair.
  rb.setVelocity({0, 0, -2});
  frames(80);  // the bow is 2 m off at first
  EXPECT_EQ(count("TugBow", "collision enter", "BargeRight"), 1);
  EXPECT_EQ(count("BargeRight", "collision enter", "TugBow"), 1);
  EXPECT_EQ(count("TugStern", "collision enter"), 0);
  EXPECT_EQ(count("BargeLeft", "collision enter"), 0);
  EXPECT_LT(barge.transform().position().z, -0.1f) << "the tug pushed the barge";
}

TEST_F(Contacts, DestroyingTheOtherFromItsEnterCallbackEndsThePairQuietly) {
  auto& boat = object("Boat");
  box(boat);
  body(boat, 100.0f, false);
  log(boat);
  auto& net = object("Net", {0, 0, 2}, &boat);
  box(net, {2, 2, 2}, true);
  ContactLog& netLog = log(net);
  netLog.onEnter = [this](ContactLog& self, Collider& other) {
    // The splash made below enters the net too and brings this callback back. Without the tag
    // check it would be destroyed in turn and replaced by another splash.
    if (!other.object().compareTag("shark")) return;
    world.destroy(other.object());
    // Objects created from a callback join the world at once and report from the next step.
    auto& splash = world.createObject("Splash");
    splash.transform().setPosition(self.transform().position());
    sphere(splash, 0.5f, true);
    log(splash);
  };
  auto& shark = object("Shark", {0, 0, 6});
  shark.setTag("shark");
  sphere(shark, 0.5f, true);
  log(shark);
  const std::size_t colliders = physics.colliderCount();

  for (int i = 0; i < 10; ++i) {
    // The sixth move brings the shark to z = 3, its radius well inside the net's span of z = 1 to
    // 3. Once the destroyed shark has left the world, find returns null, so the remaining frames
    // skip the move.
    if (engine::SceneObject* s = world.find("Shark")) s->transform().translate({0, 0, -0.5f});
    world.frame(0.1f);  // five steps a frame: the shark lingers, destroyed, until the frame ends
  }
  EXPECT_EQ(world.find("Shark"), nullptr);
  EXPECT_EQ(count("Net", "trigger enter", "Shark"), 1);
  EXPECT_EQ(count("Net", "trigger stay", "Shark"), 0);
  EXPECT_EQ(count("Net", "trigger exit", "Shark"), 0);
  EXPECT_EQ(count("Boat", "trigger enter", "Shark"), 0) << "the shark was gone before the body's turn";
  EXPECT_EQ(count("Shark", "trigger stay"), 0);
  EXPECT_EQ(count("Shark", "trigger exit"), 0);
  EXPECT_EQ(count("Splash", "trigger enter", "Net"), 1);
  EXPECT_GT(count("Splash", "trigger stay", "Net"), 10);
  EXPECT_EQ(physics.colliderCount(), colliders) << "one collider gone, one added";
}

TEST_F(Contacts, DisabledColliderDropsItsPairsAndEntersAfresh) {
  auto& zone = object("Zone");
  box(zone, {4, 4, 4}, true);
  log(zone);
  auto& crate = object("Crate");
  auto& c = box(crate);
  body(crate, 1.0f, false);
  log(crate);
  frames(3);
  EXPECT_EQ(count("Crate", "trigger enter", "Zone"), 1);
  EXPECT_EQ(count("Crate", "trigger stay", "Zone"), 2);
  // Disabling ends the pair without an exit on either side, so a listener can't count on every
  // enter being matched. Enabling it again starts a new pair with a second enter.
  c.setEnabled(false);
  frames(3);
  EXPECT_EQ(count("Crate", "trigger stay", "Zone"), 2);
  EXPECT_EQ(count("Crate", "trigger exit"), 0);
  EXPECT_EQ(count("Zone", "trigger exit"), 0);
  c.setEnabled(true);
  frames(1);
  EXPECT_EQ(count("Crate", "trigger enter", "Zone"), 2);
  EXPECT_EQ(count("Zone", "trigger enter", "Crate"), 2);
}
