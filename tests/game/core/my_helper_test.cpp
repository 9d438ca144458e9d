#include "game/core/my_helper.h"

#include <gtest/gtest.h>

#include <string_view>

using engine::SceneObject;
using engine::World;
using trawler::MyHelper;

namespace {
struct Bridge : engine::ComponentOf<Bridge> {
  static constexpr std::string_view kHostName = "HostBridgeObject";  // not the class's name
  int mark = 0;
};
}  // namespace

TEST(MyHelper, FindChildChecksEachLevelBeforeGoingDeeperUnderEarlierChildrenFirst) {
  World w;
  SceneObject& root = w.createObject("root");
  SceneObject& first = w.createObject("first", &root);
  SceneObject& second = w.createObject("second", &root);
  SceneObject& deepInFirst = w.createObject("target", &w.createObject("middle", &first));
  w.createObject("target", &second);  // a direct child of the second child
  EXPECT_EQ(MyHelper::FindChild(&root.transform(), "target"), &deepInFirst.transform());

  // A direct child wins over anything deeper.
  SceneObject& direct = w.createObject("target", &root);
  EXPECT_EQ(MyHelper::FindChild(&root.transform(), "target"), &direct.transform());
  // The object itself is never matched; exact, case-sensitive names.
  EXPECT_EQ(MyHelper::FindChild(&root.transform(), "root"), nullptr);
  EXPECT_EQ(MyHelper::FindChild(&root.transform(), "Target"), nullptr);
  EXPECT_EQ(MyHelper::FindChild(nullptr, "target"), nullptr);
  // The typed lookup gives none when the object lacks the component.
  EXPECT_EQ(MyHelper::FindChild<Bridge>(&root.transform(), "target"), nullptr);
  direct.addComponent<Bridge>().mark = 3;
  ASSERT_NE(MyHelper::FindChild<Bridge>(&root.transform(), "target"), nullptr);
}

TEST(MyHelper, CreateFindsOrMakesAPersistentObjectNamedAfterTheType) {
  World w;
  w.scenes().add("A", [](World&) {});
  w.scenes().add("B", [](World&) {});
  w.loadSceneNow("A");
  Bridge* made = MyHelper::Create<Bridge>(w);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->object().name(), "HostBridgeObject");
  EXPECT_EQ(MyHelper::Create<Bridge>(w), made);
  w.loadScene("B");
  w.frame(1.0f / 60);
  EXPECT_EQ(w.findComponent<Bridge>(), made);  // survived the load

  World other;  // a scene already holding one: returned unchanged, not marked to survive
  Bridge& placed = other.createObject("Placed").addComponent<Bridge>();
  EXPECT_EQ(MyHelper::Create<Bridge>(other), &placed);
  EXPECT_FALSE(placed.object().survivesLoads());
}

TEST(MyHelper, EventSystemCurrentObjNamesTheSelection) {
  World w;
  EXPECT_EQ(MyHelper::EventSystemCurrentObj(w), "");  // no event system at all
}
