// The host-driven switches: a visibility request at every enable, the host's answer through the bridge,
// and exactly one host call per click however often a control was enabled.
#include "game/host/host_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/host/feature_test_world.h"

namespace trawler {
namespace {

// Enters the Upgrade scene and plays both sides of the host conversation. Enabling a control
// leaves a request line in the journal, and a reply goes back through the bridge to the named
// object's callback during the next frame. Clicks leave journal lines as well. The tests therefore
// read journal order and counts for what the game asked, and object state or text for what a reply
// did. The journal keeps growing through a test, so its counts include the requests made on
// entering the scene.
class HostSwitches : public test::FeatureWorld {
 protected:
  HostSwitches() { enter("Upgrade"); }

  engine::SceneObject& control(const std::string& name) {
    engine::SceneObject* o = world->findAny(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Delivering only queues the reply; the frame that follows carries it to the callback, so
  // results can be checked as soon as this returns.
  void answer(const std::string& object, const std::string& callback, const std::string& value) {
    host->deliver(object, callback, value);
    frame();
  }
  // Compares whole entries, arguments included, so counting "host Policy" does not pick up "host
  // SetPolicy ...".
  std::size_t calls(const std::string& entry) const {
    std::size_t n = 0;
    for (const std::string& e : journal) n += e == entry;
    return n;
  }
  // The control is already active, so it has to go off first for the second call to be a real
  // enable.
  void reEnable(const std::string& name) {
    control(name).setActive(false);
    control(name).setActive(true);
  }
};

TEST_F(HostSwitches, EachControlAsksTheHostWhenPlaced) {
  for (const char* line :
       {"隐私政策检测器已就绪", "HWZhuXiao已就绪", "更多精彩检测器已就绪", "邮箱检测器已就绪"})
    EXPECT_TRUE(logged(line)) << line;
  EXPECT_EQ(entriesStartingWith("host "), (std::vector<std::string>{
                                              "host SetPolicy PolicyManager setPolicy -1",
                                              "host SetZhuXiao HWZhuXiao setZhuXiao -1",
                                              "host SetMoreGame MoreGameManager setMoreGame -1",
                                              "host SetEmail EmailManager setEmail -1",
                                          }));
}

TEST_F(HostSwitches, AnswersHideOnMinusOneOnly) {
  struct Row {
    const char* object;
    const char* callback;
    const char* value;
    bool visible;
  };
  // Order matters: nothing in the loop shows a hidden control again or clears the journal, so an
  // object's visible rows must come before its "-1" row. PolicyManager gets "1" first and "-1"
  // later.
  const Row rows[] = {
      {"MoreGameManager", "setMoreGame", "0", true}, {"PolicyManager", "setPolicy", "1", true},
      {"HWZhuXiao", "setZhuXiao", "", true},         {"PolicyManager", "setPolicy", "-1", false},
      {"HWZhuXiao", "setZhuXiao", "-1", false},      {"MoreGameManager", "setMoreGame", "-1", false},
      {"EmailManager", "setEmail", "-1", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.object) + " " + r.value);
    answer(r.object, r.callback, r.value);
    EXPECT_EQ(control(r.object).activeSelf(), r.visible);
    EXPECT_EQ(logged(std::string("隐藏") + r.object), !r.visible);
  }
}

TEST_F(HostSwitches, EmailLineShowsTheNumberWithTheMailSuffixSetting) {
  engine::Text* line = control("EmailManager").getComponent<EmailManager>()->EmailNum.get();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text, "") << "the scene text until the host answers";
  answer("EmailManager", "setEmail", "12345");
  EXPECT_EQ(line->text, "客服邮箱：12345@trawler-games.example");
  // Changed between two identical replies, so the new text proves that the suffix is read at each
  // reply and not kept from the first one.
  settings.values.mailSuffix = "@support.example.org";
  answer("EmailManager", "setEmail", "12345");
  EXPECT_EQ(line->text, "客服邮箱：12345@support.example.org");
}

TEST_F(HostSwitches, ThreeEnablesStillOnePolicyPerClick) {
  reEnable("PolicyManager");
  reEnable("PolicyManager");
  // One request from entering the scene plus two from the re-enables.
  EXPECT_EQ(calls("host SetPolicy PolicyManager setPolicy -1"), 3u);
  click(control("PolicyManager"));
  // A listener added anew at each of the three enables would make this 3.
  EXPECT_EQ(calls("host Policy"), 1u);
  click(control("PolicyManager"));
  EXPECT_EQ(calls("host Policy"), 2u);
}

TEST_F(HostSwitches, ControlsWiredAtTheFirstEnableFireOncePerClick) {
  struct Row {
    const char* object;
    const char* request;
    const char* click;
  };
  for (Row r : {Row{"MoreGameManager", "host SetMoreGame MoreGameManager setMoreGame -1", "host MoreGame"},
                Row{"HWZhuXiao", "host SetZhuXiao HWZhuXiao setZhuXiao -1", "host CleanPackageData"}}) {
    SCOPED_TRACE(r.object);
    reEnable(r.object);
    EXPECT_EQ(calls(r.request), 2u);
    click(control(r.object));
    EXPECT_EQ(calls(r.click), 1u);
  }
}

TEST_F(HostSwitches, TestValueIsSentAsTheThirdArgument) {
  // The scene's own enable has already sent -1, so the new value shows up only after another
  // enable.
  control("MoreGameManager").getComponent<MoreGameManager>()->TestValue = "7";
  reEnable("MoreGameManager");
  EXPECT_EQ(calls("host SetMoreGame MoreGameManager setMoreGame 7"), 1u);
}

TEST_F(HostSwitches, EmailLineButtonNeverReacts) {
  // A line placed on a button: the button is disabled at the enable and a tap does nothing.
  int pressed = 0;
  engine::SceneObject* o = nullptr;
  {
    engine::World::CreationBatch batch(*world);
    o = &world->createObject("SupportLine", world->find("Canvas"));
    o->addComponent<engine::Button>().onClick.addListener([&pressed] { ++pressed; });
    o->addComponent<EmailManager>();
  }
  click(*o);
  reEnable("SupportLine");
  click(*o);
  EXPECT_EQ(pressed, 0);
}

TEST_F(HostSwitches, WithoutAHostEverythingStaysAsPlaced) {
  // Clears only the world's service pointer, after the controls have sent their first requests.
  // The fixture still owns the bridge, so frame() can go on using it.
  world->services().host = nullptr;
  reEnable("PolicyManager");
  reEnable("EmailManager");
  click(control("PolicyManager"));
  click(control("MoreGameManager"));
  frame();
  for (const char* name : {"PolicyManager", "EmailManager", "HWZhuXiao", "MoreGameManager"})
    EXPECT_TRUE(control(name).activeSelf()) << name;
  EXPECT_EQ(control("EmailManager").getComponent<EmailManager>()->EmailNum->text, "");
}

}  // namespace
}  // namespace trawler
