// Whole levels played headless by the real program, read back from its trace and its SQLite store: the
// autopilot wins every shipped level and is paid as the complete panel says; running out of time, a crash,
// netted sharks and the pause end as the HUD says.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "level_run.h"

namespace {

json shippedLevel(int level) {
  std::ifstream in(fs::path(TRAWLER_LEVELS_DIR) / ("level" + std::to_string(level) + ".json"));
  return json::parse(in);
}

// ---------------------------------------------------------------------------------------------------------------
// Every shipped level, won by the autopilot with the default seed.

class AutopilotWins : public LevelRun, public ::testing::WithParamInterface<int> {};

TEST_P(AutopilotWins, BeforeTheTimeRunsOutAndIsPaidAsThePanelSays) {
  const int level = GetParam();
  const json data = shippedLevel(level);
  const int limit = data["LevelTime"];
  const int quota = data["TargetFishCollection"];
  // The boats crossing the lanes, looked at on the way: the win came with live traffic.
  std::vector<std::string> crossing;
  for (const json& m : data.value("movers", json::array()))
    if (m.value("obstacle", false)) crossing.push_back(m["name"]);
  std::vector<std::string> script = {"autopilot on"};
  for (int t = 0; t < limit + 2; t += 10) {
    script.push_back("wait 10");
    for (const std::string& name : crossing) script.push_back("pose " + name);
  }
  for (const char* line :
       {"active LC_PopUp", "active LF_PopUp", "text LC_FISHCOINS", "text LC_Coins", "text LC_Distance",
        "text LC_CollectedCoinsINLevel", "text star_text", "text Time_text"})
    script.emplace_back(line);
  const Outcome r = run("Level" + std::to_string(level), script);
  ASSERT_EQ(r.code, 0);
  for (const std::string& name : crossing) {
    const std::vector<json> seen = r.poses(name);
    ASSERT_GE(seen.size(), 2u) << name;
    const json& a = seen.front()["position"];
    const json& b = seen[1]["position"];
    EXPECT_GT(std::hypot(b[0].get<double>() - a[0].get<double>(), b[2].get<double>() - a[2].get<double>()),
              5.0)
        << name << " did not travel its lane";
  }
  if (level >= 3) EXPECT_FALSE(crossing.empty()) << "Level" << level << " has no crossing traffic";
  const std::optional<long> won = r.endFrame("won");
  ASSERT_TRUE(won) << "Level" << level << " was not won; the last log lines:\n" << r.lastLines();
  EXPECT_LT(*won, static_cast<long>(limit) * kFps);
  EXPECT_EQ(r.endCount("won"), 1);
  EXPECT_EQ(r.endCount("crash"), 0);
  EXPECT_EQ(r.endCount("time-out"), 0);
  EXPECT_EQ(r.active("LC_PopUp"), true);
  EXPECT_EQ(r.active("LF_PopUp"), false);

  const int fishCoins = number(r.text("LC_FISHCOINS"));
  const int sharkCoins = number(r.text("LC_Coins"));
  const int secondsLeft = number(r.text("LC_Distance"));
  const int earned = number(r.text("LC_CollectedCoinsINLevel"));
  EXPECT_EQ(fishCoins % 1000, 0);
  const int caught = fishCoins / 1000;
  EXPECT_GE(caught, quota);
  EXPECT_EQ(r.text("star_text"), " " + std::to_string(caught) + "/" + std::to_string(quota) + "千克");
  const json end = r.ends("won").front();
  EXPECT_EQ(sharkCoins, 100 * end["sharks"].get<int>());
  EXPECT_GT(secondsLeft, 0);
  EXPECT_LT(secondsLeft, limit);
  EXPECT_EQ(r.text("Time_text"), clockText(secondsLeft));  // the clock stopped at the win
  EXPECT_EQ(earned, caught * 1000 + sharkCoins + secondsLeft);

  EXPECT_EQ(end["name"], "Level" + std::to_string(level));
  EXPECT_EQ(end["catch"], caught);
  EXPECT_EQ(end["payout"], earned);
  EXPECT_EQ(end["balance"], kFreshBalance + earned);
  EXPECT_EQ(r.storedCoins, kFreshBalance + earned);
  const std::vector<long> writes = r.coinWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes.front(), kFreshBalance);
  EXPECT_EQ(writes.back(), kFreshBalance + earned);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotWins, ::testing::Range(1, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

// ---------------------------------------------------------------------------------------------------------------
// Failing paths, on small levels of the tests' own.

// A fishing spot fifteen units ahead of the boat: full ahead for three seconds takes it.
json spotAhead(int levelTime) {
  return openWater({{"LevelTime", levelTime},
                    {"TargetFishCollection", 9},
                    {"boat", {{"position", {0, -60}}, {"heading", 0}}},
                    {"spots", {{0, -45}}}});
}
const std::vector<std::string> kTakeTheSpotAndHaul = {"axis Vertical 1", "wait 3", "axis Vertical 0",
                                                      "wait 3", "click CollectFish_Btn"};

TEST_F(LevelRun, RunningOutOfTimeWithThreeKilogramsOnBoardPaysFifteenHundred) {
  useLevel(spotAhead(20));
  std::vector<std::string> script = kTakeTheSpotAndHaul;
  for (const char* line : {"wait 6", "text FishCollectText", "wait 20", "active LF_PopUp", "active LC_PopUp",
                           "text LF_Coins", "text LF_CollectedCoinsINLevel", "text Time_text"})
    script.push_back(line);
  // The catch is the game's own draw: look for a seed whose haul brings 3 kg.
  for (int seed = 1; seed <= 40; ++seed) {
    const Outcome r = run("Level1", script, seed);
    ASSERT_EQ(r.code, 0) << r.lastLines();
    if (r.text("FishCollectText") != "3千克鱼被收集") continue;
    EXPECT_EQ(r.endCount("time-out"), 1);
    EXPECT_EQ(r.endCount("won"), 0);
    EXPECT_EQ(r.active("LF_PopUp"), true);
    EXPECT_EQ(r.active("LC_PopUp"), false);
    EXPECT_EQ(r.text("LF_Coins"), "1500");
    EXPECT_EQ(r.text("LF_CollectedCoinsINLevel"), "1500");
    EXPECT_EQ(r.text("Time_text"), clockText(0));
    EXPECT_EQ(r.storedCoins, kFreshBalance + 1500);
    EXPECT_NEAR(static_cast<double>(*r.endFrame("time-out")), 20.0 * kFps, 2.0);  // at the limit, not before
    return;
  }
  FAIL() << "no seed from 1 to 40 drew a 3 kg catch";
}

TEST_F(LevelRun, AnObstacleCrashesTheBoatPaysNothingAndTheCameraCirclesTheImpact) {
  json level = spotAhead(30);
  level["spots"] = {{60, 60}};
  level["obstacles"] = {{{"kind", "rock"}, {"position", {0, -40}}, {"size", 5}}};
  useLevel(level);
  std::vector<std::string> script = {"axis Vertical 1", "wait 6"};
  for (int i = 0; i < 5; ++i)
    for (const char* line : {"pose MainCamera", "pose LevelFailedCameraView", "wait 1"})
      script.push_back(line);
  // Past the time limit: the crash ended the level, the clock does not end it again.
  for (const char* line : {"wait 30", "active LF_PopUp", "text LF_Coins", "text LF_CollectedCoinsINLevel"})
    script.push_back(line);
  const Outcome r = run("Level1", script);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.endCount("crash"), 1);
  EXPECT_EQ(r.endCount("time-out"), 0);
  EXPECT_EQ(r.active("LF_PopUp"), true);
  EXPECT_EQ(r.text("LF_Coins"), "0");
  EXPECT_EQ(r.text("LF_CollectedCoinsINLevel"), "0");
  EXPECT_EQ(r.storedCoins, kFreshBalance);

  // The crash view: 15 from the impact and 15 above it, going round it.
  const std::vector<json> camera = r.poses("MainCamera");
  const std::vector<json> impact = r.poses("LevelFailedCameraView");
  ASSERT_EQ(camera.size(), 5u);
  ASSERT_EQ(impact.size(), 5u);
  std::vector<double> bearings;
  for (std::size_t i = 0; i < camera.size(); ++i) {
    const double dx = camera[i]["position"][0].get<double>() - impact[i]["position"][0].get<double>();
    const double dy = camera[i]["position"][1].get<double>() - impact[i]["position"][1].get<double>();
    const double dz = camera[i]["position"][2].get<double>() - impact[i]["position"][2].get<double>();
    EXPECT_NEAR(std::hypot(dx, dz), 15.0, 0.05) << i;
    EXPECT_NEAR(dy, 15.0, 0.1) << i;
    bearings.push_back(std::atan2(dx, dz) * 180.0 / 3.14159265358979);
  }
  for (std::size_t i = 1; i < bearings.size(); ++i) {
    double turned = bearings[i] - bearings[i - 1];
    if (turned > 180.0) turned -= 360.0;
    if (turned < -180.0) turned += 360.0;
    EXPECT_LT(turned, -5.0) << "the camera stopped circling after " << i << " s";
  }
}

TEST_F(LevelRun, EachSharkNettedCountsOneAndPaysAHundredOnAWin) {
  // Sharks steer for a point at the boat's net while it waits; then the autopilot takes the one spot ahead
  // and docks.
  useLevel(openWater({{"LevelTime", 90},
                      {"TargetFishCollection", 1},
                      {"boat", {{"position", {20, 5}}, {"heading", 0}}},
                      {"spots", {{20, 40}}},
                      {"finish", {{"position", {20, 90}}}},
                      {"SharksToGenerate", 40},
                      {"sharkTarget", {20, 0}}}));
  const Outcome r = run(
      "Level1", {"wait 8", "text FishCollectText", "autopilot on", "wait 60", "active LC_PopUp",
                 "text LC_FISHCOINS", "text LC_Coins", "text LC_Distance", "text LC_CollectedCoinsINLevel"});
  ASSERT_EQ(r.code, 0);
  std::vector<int> counts;
  for (const json& e : r.all("shark")) counts.push_back(e["sharks"].get<int>());
  ASSERT_FALSE(counts.empty());
  for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], static_cast<int>(i) + 1);
  EXPECT_EQ(r.all("text").front()["value"], "大鱼被抓了");

  const std::optional<long> won = r.endFrame("won");
  ASSERT_TRUE(won) << r.lastLines();
  const int sharks = r.ends("won").front()["sharks"].get<int>();
  EXPECT_GE(sharks, 1);
  EXPECT_EQ(number(r.text("LC_Coins")), 100 * sharks);
  const int earned = number(r.text("LC_CollectedCoinsINLevel"));
  EXPECT_EQ(earned, number(r.text("LC_FISHCOINS")) + 100 * sharks + number(r.text("LC_Distance")));
  EXPECT_EQ(r.storedCoins, kFreshBalance + earned);
}

TEST_F(LevelRun, PauseFreezesTheClockAndEveryStepOfTheHaul) {
  useLevel(spotAhead(40));
  std::vector<std::string> script = kTakeTheSpotAndHaul;
  for (const char* line :
       {"wait 2", "click Pause", "pose tag:FILLED_FISH", "text Time_text", "active FishCollectText",
        "wait 10",  // ten seconds of the paused game: nothing moves, nothing scheduled comes due
        "pose tag:FILLED_FISH", "text Time_text", "active FishCollectText", "text star_text", "click pClose",
        "wait 1.5", "active FishCollectText", "wait 2.5", "active FishCollectText", "text star_text",
        "wait 5", "active FishCollectText"})
    script.push_back(line);
  const Outcome r = run("Level1", script);
  ASSERT_EQ(r.code, 0) << r.lastLines();
  const std::vector<json> net = r.poses("tag:FILLED_FISH");
  ASSERT_EQ(net.size(), 2u);
  // The net stops rising (it rises 0.025 a frame while hauling).
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(net[0]["position"][axis].get<double>(), net[1]["position"][axis].get<double>(), 1e-3) << axis;
  const std::vector<json> clock = r.all("text");
  ASSERT_GE(clock.size(), 2u);
  EXPECT_EQ(clock[0]["name"], "Time_text");
  EXPECT_EQ(clock[0]["value"], clock[1]["value"]);  // the countdown stops
  // The catch is announced from 5 s to 9 s of game time after the press: not during the pause, which began
  // 2 s in, nor 1.5 s after it, but 4 s after it, and no more 9 s after it.
  std::vector<bool> shown;
  for (const json& e : r.all("active"))
    if (e["name"] == "FishCollectText") shown.push_back(e["value"].get<bool>());
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, false}));
  std::vector<std::string> counter;
  for (const json& e : r.all("text"))
    if (e["name"] == "star_text") counter.push_back(e["value"]);
  ASSERT_EQ(counter.size(), 2u);
  EXPECT_EQ(counter[0], " 0/9千克");
  EXPECT_NE(counter[1], " 0/9千克");
}

}  // namespace
