// Faults found in play, each through the real program run headless: a level's result runs once whatever is
// tapped after it; the back key, P and the Pause key open the pause panel and close it again; the throttle
// keys move the lever, which stays where they leave it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level_run.h"

namespace {

// The boat facing north at (0, -60); what lies ahead decides how the level ends.
json ahead(int levelTime, int quota, const json& extra) {
  json level = openWater({{"LevelTime", levelTime},
                          {"TargetFishCollection", quota},
                          {"boat", {{"position", {0, -60}}, {"heading", 0}}},
                          {"spots", {{60, 60}}}});
  for (auto it = extra.begin(); it != extra.end(); ++it) level[it.key()] = it.value();
  return level;
}

struct ResultCase {
  const char* name;
  json level;
  std::vector<std::string> play;  // until the result panel is up
  const char* ending;             // the outcome of the level's end
  const char* panel;
  const char* button;
};

void PrintTo(const ResultCase& c, std::ostream* os) {
  *os << c.name;
}

class OneResult : public LevelRun, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(OneResult, RunsOnceWhateverIsTappedAfterIt) {
  const ResultCase& c = GetParam();
  useLevel(c.level);
  std::vector<std::string> script = c.play;
  for (const std::string& line :
       std::vector<std::string>{"active " + std::string(c.panel), "key back", "active PausePopUp",
                                "click " + std::string(c.button), "wait 1.5"})
    script.push_back(line);
  const Outcome r = run("Level1", script);
  ASSERT_EQ(r.code, 0) << r.lastLines();
  EXPECT_EQ(r.active(c.panel), true) << r.lastLines();
  EXPECT_EQ(r.active("PausePopUp"), false) << "the back key opened a pause panel beneath the result";
  // One ending of any kind, one payout stored after the seeded balance, one game-over sound request.
  EXPECT_EQ(r.endCount(c.ending), 1) << r.lastLines();
  EXPECT_EQ(r.all("level").size(), 1u) << r.lastLines();
  // The next scene came: a retry builds the level again, the others go through the loading screen.
  const std::vector<json> scenes = r.all("scene");
  ASSERT_GE(scenes.size(), 2u);
  int levelWrites = 0;  // the menus that follow store the balance again, which is no payout
  for (const json& e : r.all("pref"))
    levelWrites += e["key"] == "totalCoins" && e["frame"].get<long>() <= scenes[1]["frame"].get<long>();
  EXPECT_EQ(levelWrites, 2) << r.lastLines();
  EXPECT_EQ(scenes[1]["name"],
            std::string(c.button).find("Retry") != std::string::npos ? "Level1" : "Loading");
}

const std::vector<std::string> kFullAhead = {"axis Vertical 1", "wait 6", "axis Vertical 0"};

INSTANTIATE_TEST_SUITE_P(
    TimeOutCrashAndWin, OneResult,
    ::testing::Values(
        ResultCase{
            "TimeOutRetry", ahead(3, 5, json::object()), {"wait 4"}, "time-out", "LF_PopUp", "LF_Retry"},
        ResultCase{
            "TimeOutClose", ahead(3, 5, json::object()), {"wait 4"}, "time-out", "LF_PopUp", "LF_Close"},
        ResultCase{"CrashRetry",
                   ahead(30, 5, {{"obstacles", {{{"kind", "rock"}, {"position", {0, -40}}, {"size", 5}}}}}),
                   kFullAhead, "crash", "LF_PopUp", "LF_Retry"},
        ResultCase{"CrashClose",
                   ahead(30, 5, {{"obstacles", {{{"kind", "rock"}, {"position", {0, -40}}, {"size", 5}}}}}),
                   kFullAhead, "crash", "LF_PopUp", "LF_Close"},
        ResultCase{"WinNext",
                   ahead(90, 1, {{"spots", {{0, -30}}}, {"finish", {{"position", {0, 20}}}}}),
                   {"autopilot on", "wait 50"},
                   "won",
                   "LC_PopUp",
                   "LC_Next"},
        ResultCase{"WinClose",
                   ahead(90, 1, {{"spots", {{0, -30}}}, {"finish", {{"position", {0, 20}}}}}),
                   {"autopilot on", "wait 50"},
                   "won",
                   "LC_PopUp",
                   "LC_Close"}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------

TEST_F(LevelRun, TheBackKeyPAndThePauseKeyEachOpenThePausePanelAndThenResume) {
  useLevel(ahead(60, 5, json::object()));
  std::vector<std::string> script = {"wait 1"};
  for (const char* k : {"back", "p", "pause"})
    for (const std::string& line :
         std::vector<std::string>{"key " + std::string(k), "active PausePopUp", "text Time_text", "wait 3",
                                  "text Time_text", "key " + std::string(k), "active PausePopUp", "wait 2"})
      script.push_back(line);
  const Outcome r = run("Level1", script);
  ASSERT_EQ(r.code, 0) << r.lastLines();
  std::vector<bool> shown;
  for (const json& e : r.all("active")) shown.push_back(e["value"].get<bool>());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false}));
  // While the panel is up the clock stands still.
  std::vector<std::string> clock;
  for (const json& e : r.all("text")) clock.push_back(e["value"]);
  ASSERT_EQ(clock.size(), 6u);
  for (std::size_t i = 0; i < clock.size(); i += 2) EXPECT_EQ(clock[i], clock[i + 1]) << i;
  EXPECT_NE(clock[0], clock[2]);  // and runs again after it
}

double northOf(const json& pose) {
  return pose["position"][2].get<double>();
}

TEST_F(LevelRun, TheThrottleKeysMoveTheLeverAndItStaysWhereTheyLeaveIt) {
  useLevel(ahead(60, 5, json::object()));
  // W held for half a second sets the lever half ahead; let go, the boat keeps going.
  const Outcome r = run("Level1", {"wait 1", "pose Boat0", "key w down", "wait 0.5", "key w up", "wait 4",
                                   "pose Boat0", "wait 4", "pose Boat0", "key s down", "wait 0.5", "key s up",
                                   "wait 4", "pose Boat0", "wait 2", "pose Boat0"});
  ASSERT_EQ(r.code, 0) << r.lastLines();
  const std::vector<json> p = r.poses("Boat0");
  ASSERT_EQ(p.size(), 5u);
  const double first = northOf(p[1]) - northOf(p[0]);
  const double second = northOf(p[2]) - northOf(p[1]);
  EXPECT_GT(first, 4.0);
  EXPECT_GT(second, 4.0) << "the boat stopped once the key was let go";
  // S held as long brings the lever back to the middle: the boat comes to rest.
  const double drift = std::abs(northOf(p[4]) - northOf(p[3]));
  EXPECT_LT(drift, second / 2) << "the lever did not come back with S";
}

}  // namespace
