// A player's walk through the real program, from launch to quitting: every request the game can make of its
// host is made by something the player does or sees, the region lookup asks the web once a run, and every
// tap lands on the element it is aimed at.
#include <set>
#include <string>

#include "engine/net/https_test_server.h"
#include "tests/app/program_run.h"

namespace trawler::test {
namespace {

using Mode = HttpsTestServer::Mode;

constexpr const char* kCityReply =
    R"({"code":0,"data":{"country":"中国","province":"北京市","city":"北京市"}})";
// 2024-03-06, a Wednesday, 10:00 in Beijing: a working day.
constexpr const char* kWorkingMorning = "--device-time 1709690400000 --device-utc-offset 28800";

std::string lookupArgs(const HttpsTestServer& server) {
  return " --ip-lookup-url " + server.url("") + " --ca-file " + server.caFile() + " ";
}

class PlayerWalk : public ProgramTest {};

constexpr const char* kWalk =
    R"(# consent: the first screen opens the notice after 2 s, the splash reveals it 3 s later
wait 6
click Agree
# the menu passes on to the boat selection; the sign-in opens by itself the first time
wait 2.5
click 关闭签到
# the free coins: a rewarded video, watched
click BTN_FreeCoins
wait 0.5
click RewardWatch
wait 0.5
host ADSS RVCallBack
wait 0.5
# the switches, with the second boat on show
click BTN_RIGHT_ARROW
wait 0.5
click PolicyManager
click HWZhuXiao
click MoreGameManager
click BTN_LEFT_ARROW
wait 0.5
click BTN_PLAY
wait 2
click LevelButton1
wait 2
# the controls help opens on a player's first level; then a pause, and the autopilot wins the level (the
# won panel waits for the player)
click Help_Close
click Pause
click pClose
autopilot on
wait 300
autopilot off
active LC_PopUp
click LC_Cash
host ADSS RVCallBack
frames 2
click LC_Home
wait 1
# the home screen: the way out, declined, then the start button
click 退出游戏
click 取消退出
click 开始游戏
wait 3
click BTN_PLAY
wait 2
click LevelButton2
# the second level left alone: it runs out of time (the failed panel waits for the player)
wait 400
active LF_PopUp
click LF_Home
wait 1
click 退出游戏
click 确定退出
# the run has ended before this
wait 30
)";

TEST_F(PlayerWalk, FromLaunchToQuittingEveryHostRequestIsMadeAndEveryTapLands) {
  HttpsTestServer server(Mode::Reply, kCityReply);
  ProgramRun r = run(kWalk, lookupArgs(server) + kWorkingMorning);
  ASSERT_TRUE(r.clean()) << r.faults();

  std::set<std::string> sent;
  for (const nlohmann::json& e : r.all("host")) sent.insert(e["method"].get<std::string>());
  for (const char* method :
       {"ShowAD_JL", "ShowAD_YS", "ShowJLVideo", "StartGame", "ShowAD_Panel", "GameExit", "CleanPackageData",
        "Policy", "MoreGame", "SetPolicy", "SetEmail", "SetZhuXiao", "SetMoreGame"})
    EXPECT_TRUE(sent.count(method)) << method << " was never sent";

  EXPECT_EQ(server.requestCount(), 1) << "one lookup a run";
  EXPECT_EQ(server.lastPath(), "/getIp");

  EXPECT_TRUE(r.active("LC_PopUp")) << "the first level is won";
  EXPECT_TRUE(r.active("LF_PopUp")) << "the second runs out of time";
  EXPECT_EQ(r.count("pref", "key", "Total_Cash"), 1) << "the won panel's video paid its cash";
  std::vector<std::string> scenes = r.scenes();
  EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Home"), 2);

  // Quitting ended the run in the frame the player agreed, not the script.
  const std::vector<nlohmann::json> host = r.all("host");
  ASSERT_FALSE(host.empty());
  EXPECT_EQ(host.back()["method"], "GameExit");
  EXPECT_EQ(r.events.back()["event"], "exit");
  EXPECT_EQ(r.events.back()["frames"], host.back()["frame"]);
}

// Started at the menu, so the log is on: the lookup and the special-day list are made once, however often
// the menu's trigger is created again.
TEST_F(PlayerWalk, TheMenuEnteredAgainMakesNoSecondLookup) {
  HttpsTestServer server(Mode::Reply, kCityReply);
  // The frames after the second menu give the lookup time to answer (the web is polled once a frame).
  ProgramRun r = run("frames 1\nclick 关闭签到\nwait 2.5\nclick BTN_BACK\nwait 3\nwait 60\n",
                     "--scene Menu" + lookupArgs(server) + kWorkingMorning);
  ASSERT_TRUE(r.clean()) << r.faults();
  std::vector<std::string> scenes = r.scenes();
  ASSERT_EQ(std::count(scenes.begin(), scenes.end(), "Menu"), 2);
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(r.count("log", "text", "工作日获取成功,今天是工作日:True"), 1);
  EXPECT_EQ(r.count("log", "text", "北京市"), 1) << "the lookup's answer";
}

TEST_F(PlayerWalk, TheHomeScreenAsksBeforeItQuits) {
  ProgramRun r =
      run("frames 1\nclick AddToDesk\nclick 退出游戏\nactive ExitPanel\nclick 取消退出\nactive ExitPanel\n"
          "click 开始游戏\nwait 0.5\n",
          "--scene Home");
  ASSERT_TRUE(r.clean()) << r.faults();
  // The menu ("1") prompts by itself too, once built; before the start, the line is the button's.
  int prompts = 0;
  for (const nlohmann::json& e : r.events) {
    if (e["event"] == "host" && e["method"] == "StartGame") break;
    prompts += e["event"] == "log" && e["text"] == "1";
  }
  EXPECT_EQ(prompts, 1) << "the add-to-home-screen action";
  EXPECT_EQ(r.count("host", "method", "ShowAD_Panel"), 1);
  EXPECT_EQ(r.count("host", "method", "GameExit"), 0) << "declined";
  EXPECT_EQ(r.count("host", "method", "StartGame"), 1);
  const std::vector<nlohmann::json> answers = r.all("active");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["value"], true);
  EXPECT_EQ(answers[1]["value"], false);
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Home", "1"}));
}

}  // namespace
}  // namespace trawler::test
