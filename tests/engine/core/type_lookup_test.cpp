// What the frame loop and the lookups by type know about component classes: which hooks a class overrides,
// the remembered casts, and the per-type lists behind findComponent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

using engine::Component;
using engine::World;

namespace {

std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

// Hooks overridden in every way a class can: not at all, protected, private, public, through a base.
struct Plain : engine::ComponentOf<Plain> {};
struct FrameOnly : engine::ComponentOf<FrameOnly> {
 protected:
  void onFrame() override { calls().push_back("frame"); }
};
struct StepOnly : engine::ComponentOf<StepOnly> {
 private:
  void onStep() override { calls().push_back("step"); }
};
struct LateOnly : engine::ComponentOf<LateOnly> {
  void onLateFrame() override { calls().push_back("late"); }
};
struct HearsTriggerExit : engine::ComponentOf<HearsTriggerExit> {
  void onTriggerExit(engine::Collider&) override {}
};
struct HearsCollisionStay : engine::ComponentOf<HearsCollisionStay> {
  void onCollisionStay(const engine::Collision&) override {}
};
class TickingBase : public Component {
 protected:
  void onFrame() override { calls().push_back("base frame"); }
};
struct FromTickingBase : engine::ComponentOf<FromTickingBase, TickingBase> {};

// An interface besides Component, as screens implement one for the game manager.
struct Screen {
  virtual ~Screen() = default;
};
struct ScreenComponent : engine::ComponentOf<ScreenComponent>, Screen {};

// Derived from a component class without going through ComponentOf: it must get every hook called.
struct Further : FrameOnly {
 protected:
  void onLateFrame() override { calls().push_back("further late"); }
};

TEST(ComponentHooks, EachClassNamesTheHooksItOverrides) {
  struct Case {
    const char* name;
    Component* component;
    unsigned hooks;
  };
  Plain plain;
  FrameOnly frame;
  StepOnly step;
  LateOnly late;
  HearsTriggerExit trigger;
  HearsCollisionStay collision;
  FromTickingBase fromBase;
  Further further;
  const Case cases[] = {
      {"none", &plain, 0},
      {"protected frame", &frame, Component::FrameHook},
      {"private step", &step, Component::StepHook},
      {"public late", &late, Component::LateFrameHook},
      {"one trigger callback", &trigger, Component::TriggerHooks},
      {"one collision callback", &collision, Component::CollisionHooks},
      {"through its base", &fromBase, Component::FrameHook},
      {"derived past ComponentOf", &further, Component::AllHooks},
  };
  for (const Case& c : cases) EXPECT_EQ(c.component->hooks(), c.hooks) << c.name;
  EXPECT_EQ(further.typeIndex(), 0u) << "no class number to cache casts under";
  EXPECT_NE(frame.typeIndex(), 0u);
  EXPECT_NE(frame.typeIndex(), plain.typeIndex());
}

TEST(ComponentHooks, TheFrameLoopCallsEveryOverriddenHookInItsPhase) {
  World w;
  calls().clear();
  auto& o = w.createObject("o");
  o.addComponent<Plain>();
  o.addComponent<LateOnly>();
  o.addComponent<FrameOnly>();
  o.addComponent<StepOnly>();
  o.addComponent<FromTickingBase>();
  o.addComponent<Further>();
  w.frame(0.02f);  // one physics step
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"step", "frame", "base frame", "frame", "late", "further late"}));
}

TEST(ComponentCast, AnswersAsDynamicCastDoesTimeAfterTime) {
  FrameOnly frame;
  ScreenComponent screen;
  Further further;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(engine::componentCast<FrameOnly>(&frame), &frame);
    EXPECT_EQ(engine::componentCast<Plain>(&frame), nullptr);
    EXPECT_EQ(engine::componentCast<Component>(&frame), &frame);
    EXPECT_EQ(engine::componentCast<Screen>(&screen), static_cast<Screen*>(&screen)) << "a cross-cast";
    EXPECT_EQ(engine::componentCast<Screen>(&frame), nullptr);
    EXPECT_EQ(engine::componentCast<FrameOnly>(&further), &further);
    EXPECT_EQ(engine::componentCast<Further>(&frame), nullptr);
    EXPECT_EQ(engine::componentCast<Further>(&further), &further);
  }
}

TEST(TypeLookups, FollowComponentsAsTheyComeAndGo) {
  World w;
  EXPECT_EQ(w.findComponent<LateOnly>(), nullptr);  // remembered as none...
  auto& a = w.createObject("a");
  auto& first = a.addComponent<LateOnly>();
  EXPECT_EQ(w.findComponent<LateOnly>(), &first);  // ...until one is attached

  auto& b = w.createObject("b");
  auto& second = b.addComponent<LateOnly>();
  auto& screen = b.addComponent<ScreenComponent>();
  EXPECT_EQ(w.findComponents<LateOnly>(), (std::vector<LateOnly*>{&first, &second}));
  EXPECT_EQ(w.findComponent<Screen>(), static_cast<Screen*>(&screen));

  a.setActive(false);  // no component came or went: the list stays, the lookup still skips it
  EXPECT_EQ(w.findComponent<LateOnly>(), &second);
  a.setActive(true);
  EXPECT_EQ(w.findComponent<LateOnly>(), &first);

  w.destroy(first);  // queued: no longer found, though still attached until the frame ends
  EXPECT_EQ(w.findComponent<LateOnly>(), &second);
  w.destroy(b);
  EXPECT_EQ(w.findComponent<LateOnly>(), nullptr);
  EXPECT_EQ(w.findComponent<Screen>(), nullptr);
  w.frame(1.0f / 60);
  EXPECT_TRUE(w.componentsOf<LateOnly>().empty());

  auto& again = w.createObject("c").addComponent<LateOnly>();
  EXPECT_EQ(w.findComponent<LateOnly>(), &again);
}

}  // namespace
