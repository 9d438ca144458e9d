/*
 * Pins down the order in which a world calls the hooks of its components, using a recorder
 * component that writes each call to a shared journal. The tests create, activate, disable and
 * destroy objects, run frames, and compare the journal with the expected sequence. They also cover
 * what depends on that order: creation batches, routines that end with their object, destruction
 * put off to the frame's end, and physics steps at a fixed rate.
 */
#include <gtest/gtest.h>

#include "support/recorder.h"

using engine::World;
using testing_support::journal;
using testing_support::Recorder;

namespace {
class Lifecycle : public ::testing::Test {
 protected:
  // The journal outlives a single test, so it is emptied here; a world destroyed after the
  // previous test may have added to it.
  void SetUp() override { journal().clear(); }
  World world;
};
}  // namespace

TEST_F(Lifecycle, HooksRunInFrameOrder) {
  auto& o = world.createObject("a");
  o.addComponent<Recorder>().label = "a";
  // Creation and enable run at once, outside a build batch, before the label is set.
  EXPECT_EQ(journal(), (std::vector<std::string>{"r:create", "r:enable"}));
  journal().clear();
  // The frame is as long as the fixed step, which is why one step appears in the list. Start comes
  // before the first step, not merely before the first frame hook.
  world.frame(0.02f);  // exactly one physics step
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:start", "a:step", "a:frame", "a:late"}));
}

TEST_F(Lifecycle, BatchDefersCreationUntilFieldsAreSet) {
  {
    // Creation waits until this object goes out of scope, hence the inner block. The components
    // then run in the order they were added, each created and enabled before the next one.
    World::CreationBatch batch(world);
    auto& o = world.createObject("a");
    o.addComponent<Recorder>().label = "first";
    o.addComponent<Recorder>().label = "second";
    EXPECT_TRUE(journal().empty());
  }
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"first:create", "first:enable", "second:create", "second:enable"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivation) {
  auto& o = world.createObject("a");
  o.setActive(false);
  auto& r = o.addComponent<Recorder>();
  // Leaves the per-frame calls out of the journal, so the lists below hold only create, enable,
  // start and disable.
  r.recordFrames = false;
  world.frame(1.0f / 60);
  EXPECT_TRUE(journal().empty());
  o.setActive(true);
  world.frame(1.0f / 60);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r:create", "r:enable", "r:start"}));
  journal().clear();
  o.setActive(false);
  o.setActive(true);
  // The second activation enables again but does not create again: creation happens once, on the
  // first activation.
  EXPECT_EQ(journal(), (std::vector<std::string>{"r:disable", "r:enable"}));
}

TEST_F(Lifecycle, ParentDeactivationDisablesChildrenAndEndsTheirRoutines) {
  auto& parent = world.createObject("p");
  auto& child = world.createObject("c", &parent);
  auto& r = child.addComponent<Recorder>();
  r.recordFrames = false;
  int ticks = 0;
  // The coroutine reaches ticks through the captures of this lambda object, so the lambda must
  // outlive the routine. It has to stay a named local; a temporary would be gone by the second
  // tick.
  auto loop = [&]() -> engine::Routine {
    while (true) {
      ++ticks;
      co_await engine::nextFrame();
    }
  };
  r.startRoutine(loop(), "loop");
  // startRoutine() runs the body at once, up to its first co_await; each frame after that adds one
  // tick.
  EXPECT_EQ(ticks, 1);
  world.frame(1.0f / 60);
  EXPECT_EQ(ticks, 2);
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The routine is removed, not suspended, so the next frame must leave ticks at 2.
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
  world.frame(1.0f / 60);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(journal().back(), "r:disable");
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
  auto& o = world.createObject("a");
  auto& r = o.addComponent<Recorder>();
  r.recordFrames = false;
  engine::Ref<engine::SceneObject> ref(o);
  engine::Ref<Recorder> cref(r);
  world.destroy(o);
  EXPECT_TRUE(ref);                     // still there until the frame ends
  EXPECT_EQ(world.find("a"), nullptr);  // but no longer found
  world.frame(1.0f / 60);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  // There is no start entry: the object was destroyed before its first frame, so start never ran,
  // yet disable and destroy still did.
  EXPECT_EQ(journal(), (std::vector<std::string>{"r:create", "r:enable", "r:disable", "r:destroy"}));
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildren) {
  auto& p = world.createObject("p");
  auto& c = world.createObject("c", &p);
  engine::Ref<engine::SceneObject> child(c);
  world.destroy(p);
  world.frame(1.0f / 60);
  EXPECT_FALSE(child);
  EXPECT_TRUE(world.objects().empty());
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrames) {
  auto& r = world.createObject("a").addComponent<Recorder>();
  // Uses up the start call and the first frame's entries, so that after the clear the disable
  // stands alone.
  world.frame(1.0f / 60);
  journal().clear();
  r.setEnabled(false);
  world.frame(1.0f / 60);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r:disable"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowTheFixedStep) {
  auto& r = world.createObject("a").addComponent<Recorder>();
  r.recordFrames = false;
  int steps = 0;
  struct Counter : engine::ComponentOf<Counter> {
    // Set after addComponent() returns, which is soon enough because steps run only inside
    // world.frame().
    int* n = nullptr;
    void onStep() override { ++*n; }
  };
  world.createObject("c").addComponent<Counter>().n = &steps;
  for (int i = 0; i < 60; ++i) world.frame(1.0f / 60);
  // A 1/60 s frame is shorter than a step, so some frames run none and the remainder carries over:
  // six frames are 0.1 s and give five steps, sixty give 50.
  EXPECT_EQ(steps, 50);  // one second at 0.02 s
  world.clock().setTimeScale(0.0f);
  for (int i = 0; i < 60; ++i) world.frame(1.0f / 60);
  // At time scale 0 no time builds up towards a step, so another sixty frames add none.
  EXPECT_EQ(steps, 50);
}

TEST_F(Lifecycle, BatchAlsoCoversComponentsAddedToOlderObjects) {
  auto& o = world.createObject("old");
  {
    World::CreationBatch batch(world);
    // The object existed before the batch, but it is the component's creation that waits, so the
    // label is set before its hooks run.
    o.addComponent<Recorder>().label = "late";
    EXPECT_TRUE(journal().empty());
  }
  EXPECT_EQ(journal(), (std::vector<std::string>{"late:create", "late:enable"}));
}
