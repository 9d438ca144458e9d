// The world's session values and the published instances built on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/published.h"
#include "engine/core/world.h"

using engine::World;

namespace {

struct Tally {
  int count = 0;
  std::vector<std::string>* order = nullptr;  // where going away is written down
  ~Tally() {
    if (order) order->push_back("session gone");
  }
};

// Reads the session from its last hook, as a game's component does while its world goes.
struct Reporter : engine::ComponentOf<Reporter> {
  void onDestroy() override {
    Tally& t = world().session<Tally>();
    if (t.order) t.order->push_back("hook read " + std::to_string(t.count));
  }
};

struct Manager : engine::ComponentOf<Manager> {};

TEST(Session, OneValueAWorldMadeOnFirstUseAndReadableWhileTheObjectsGo) {
  World a;
  Tally& first = a.session<Tally>();
  first.count = 3;
  EXPECT_EQ(&a.session<Tally>(), &first);
  EXPECT_EQ(a.session<Tally>().count, 3);
  {
    World b;  // another run: its own, fresh
    EXPECT_EQ(b.session<Tally>().count, 0);
  }
  EXPECT_EQ(a.session<Tally>().count, 3);

  std::vector<std::string> order;
  {
    World w;
    w.session<Tally>().count = 7;
    w.session<Tally>().order = &order;
    w.createObject("R").addComponent<Reporter>();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"hook read 7", "session gone"}));
}

TEST(Published, TheLastAssignedIsFoundUntilItIsDestroyed) {
  World w;
  Manager& one = w.createObject("One").addComponent<Manager>();
  Manager& two = w.createObject("Two").addComponent<Manager>();
  EXPECT_EQ(engine::published<Manager>(w).get(), nullptr);
  engine::published<Manager>(w) = &one;
  engine::published<Manager>(w) = &two;
  EXPECT_EQ(engine::published<Manager>(w).get(), &two);
  w.destroy(two.object());
  EXPECT_EQ(engine::published<Manager>(w).get(), &two);  // until the end of the frame
  w.frame(1.0f / 60);
  EXPECT_EQ(engine::published<Manager>(w).get(), nullptr);  // not the other one: nothing republishes it

  World other;
  EXPECT_EQ(engine::published<Manager>(other).get(), nullptr);  // slots are per world
}

TEST(Published, OrFirstKeepsTheStoredOneAndFallsBackToTheFirstLive) {
  World w;
  EXPECT_EQ(engine::publishedOrFirst<Manager>(w), nullptr);
  Manager& one = w.createObject("One").addComponent<Manager>();
  Manager& two = w.createObject("Two").addComponent<Manager>();
  engine::published<Manager>(w) = &two;
  EXPECT_EQ(engine::publishedOrFirst<Manager>(w), &two);  // stored, though not the first
  w.destroy(two.object());
  EXPECT_EQ(engine::publishedOrFirst<Manager>(w), &one);  // going away already counts as gone
  EXPECT_EQ(engine::published<Manager>(w).get(), &one);   // and the one found is stored
  w.destroy(one.object());
  w.frame(1.0f / 60);
  EXPECT_EQ(engine::publishedOrFirst<Manager>(w), nullptr);
}

}  // namespace
