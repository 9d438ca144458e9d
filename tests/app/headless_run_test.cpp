// Runs the trawler program headless with scripts and reads its trace and its saved store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What one run leaves behind: the exit code and the parsed trace lines in file order. The code
// stays -1 unless the child exits normally, so a run that is cut short cannot match the 0 or 2 the
// tests expect.
struct Result {
  int code = -1;
  std::vector<json> events;
};

// Each test works in its own directory, named after the process id and the test, so tests run side
// by side do not share a store or a trace. Within one test the directory stays, so a second run()
// opens the preference store the first one wrote; the reseeding test depends on that.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("trawler-run-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a directory left by an interrupted run could have this name. Its
    // old prefs.sqlite3 would break the tests that need a fresh store.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Blocks until the program ends. `args` goes unquoted into a shell command, so one string can
  // carry several options. The fixed seed keeps runs repeatable, and the settings path names a
  // file the fixture does not write.
  Result run(const std::string& script, const std::string& args) {
    fs::path s = dir / "run.script";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program starts to read it.
    std::ofstream(s) << script;
    fs::path traceFile = dir / "trace.jsonl";
    std::string cmd = std::string(TRAWLER_BINARY) + " --headless --seed 1 --prefs " +
                      (dir / "prefs.sqlite3").string() + " --settings " + (dir / "none.json").string() +
                      " --script " + s.string() + " --trace " + traceFile.string() + " " + args +
                      " 2>/dev/null";
    int status = std::system(cmd.c_str());
    Result r;
    // std::system gives a wait status, not the exit code itself, so the code has to be unpacked
    // before it can be compared with 0 or 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A trace that cannot be opened simply yields no events, while a malformed line makes
    // json::parse throw and fails the test.
    std::ifstream in(traceFile);
    std::string line;
    while (std::getline(in, line)) r.events.push_back(json::parse(line));
    return r;
  }
  // Keeps trace order, so index n in the result is the nth event of that kind. Reading a key from
  // a const json inserts nothing, so each trace line must carry "event".
  static std::vector<json> of(const Result& r, const std::string& event) {
    std::vector<json> out;
    for (const json& e : r.events)
      if (e["event"] == event) out.push_back(e);
    return out;
  }
  fs::path dir;
};

}  // namespace

TEST_F(HeadlessRun, DrivesTheTestSceneAndEndsWithExit) {
  Result r = run("pose Boat\nwait 1\npose Boat\nhost Boat SetSpeed 10\nwait 1\npose Boat\nactive Hidden\n",
                 "--scene DriverTest");
  ASSERT_EQ(r.code, 0);
  auto scenes = of(r, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "DriverTest");
  auto poses = of(r, "pose");
  ASSERT_EQ(poses.size(), 3u);
  // The boat covers 2 units in the first second and 10 in the next, at the speed the host call
  // sets: 2 + 10 = 12. Two waits of 60 frames each put the last pose at frame 120.
  EXPECT_NEAR(poses[1]["position"][2].get<double>(), 2.0, 1e-3);
  EXPECT_NEAR(poses[2]["position"][2].get<double>(), 12.0, 1e-3);
  EXPECT_EQ(poses[2]["frame"], 120);
  EXPECT_EQ(of(r, "active")[0]["value"], false);
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.back()["event"], "exit");
  EXPECT_EQ(r.events.back()["code"], 0);
}

TEST_F(HeadlessRun, ABadLineExitsTwoNamingTheLine) {
  Result r = run("wait 1\n\nteleport Boat\n", "--scene DriverTest");
  EXPECT_EQ(r.code, 2);
  auto errors = of(r, "error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["line"], 3);
  EXPECT_EQ(r.events.back()["code"], 2);
}

TEST_F(HeadlessRun, AnUnknownStartSceneIsAClearError) {
  Result r = run("wait 1\n", "--scene Atlantis");
  EXPECT_EQ(r.code, 2);
}

TEST_F(HeadlessRun, FramesLimitStopsTheRun) {
  // The script alone would last 100 seconds, or 6000 frames, so an end at 30 can only come from
  // the limit. Reaching the limit counts as success, hence code 0.
  Result r = run("wait 100\n", "--scene DriverTest --frames 30");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.events.back()["frames"], 30);
}

TEST_F(HeadlessRun, AFreshStoreIsSeededByTheGameManager) {
  Result r = run("frames 2\n", "--scene DriverTest");
  ASSERT_EQ(r.code, 0);
  std::vector<std::string> keys;
  for (const json& e : of(r, "pref")) keys.push_back(e["key"]);
  // The trace shows the keys in the order they were written; the table read below is compared by
  // key and says nothing about that order.
  EXPECT_EQ(keys, (std::vector<std::string>{"TutorialComplete", "totalCoins", "bestDistance", "PlayerPref",
                                            "TRAINS"}));
  EXPECT_EQ(of(r, "pref")[4]["type"], "string");
  EXPECT_EQ(of(r, "pref")[4]["value"], "1#0#0#0#0#0#0#0");

  // Read the file with SQLite itself, not through the game.
  sqlite3* db = nullptr;
  // A read-only open does not create a missing file, so an absent store fails here and is not
  // mistaken for an empty one.
  ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &st, nullptr), SQLITE_OK);
  std::map<std::string, std::string> stored;
  // SQLite's text pointers last only until the next step or the finalize, so both columns are
  // copied into strings at once.
  while (sqlite3_step(st) == SQLITE_ROW)
    stored[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
        reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(stored, (std::map<std::string, std::string>{{"PlayerPref", "-1"},
                                                        {"TRAINS", "1#0#0#0#0#0#0#0"},
                                                        {"TutorialComplete", "0"},
                                                        {"bestDistance", "0"},
                                                        {"totalCoins", "100"}}));

  // A second run on the same store does not reseed.
  Result again = run("frames 2\n", "--scene DriverTest");
  EXPECT_TRUE(of(again, "pref").empty());
}

TEST_F(HeadlessRun, ClicksGoThroughTheUiAndTextsAreRead) {
  Result r = run("text SpeedLabel\nclick Faster\nclick Faster\ntext SpeedLabel\n", "--scene DriverTest");
  ASSERT_EQ(r.code, 0);
  auto texts = of(r, "text");
  ASSERT_EQ(texts.size(), 2u);
  // Each click on Faster adds one, so two take the label from 2 to 4.
  EXPECT_EQ(texts[0]["value"], "速度 2");
  EXPECT_EQ(texts[1]["value"], "速度 4");
  EXPECT_EQ(texts[1]["frame"], 4);  // a click takes two frames
}

TEST_F(HeadlessRun, HostAnswersArriveBetweenFrames) {
  Result r = run("host Boat Announce hello there\nframes 1\n", "--scene DriverTest");
  ASSERT_EQ(r.code, 0);
  bool seen = false;
  for (const json& e : of(r, "log"))
    if (e["text"] == "announce: hello there") {
      seen = true;
      EXPECT_EQ(e["frame"], 0);  // delivered before the first frame's world update
    }
  EXPECT_TRUE(seen);
}

// The drag follows a circle of radius about 120 clockwise from the top, through roughly 20, 45 and
// 70 degrees to 90, with y growing upwards. No release is scripted, so the wheel is still held
// during the last wait.
TEST_F(HeadlessRun, TheTestBoatDrivesAheadAndTurnsWithAWheelDrag) {
  // The wheel sits at the bottom left, centred at (260, 260) on a 1920 x 1080 screen: a quarter turn from its
  // top.
  Result r =
      run("pose Boat\naxis Vertical 1\nwait 5\npose Boat\npointer down 260 380\npointer move 300 372\n"
          "pointer move 345 345\npointer move 372 300\npointer move 380 260\nwait 3\npose Boat\n",
          "--scene BoatTest");
  ASSERT_EQ(r.code, 0);
  auto poses = of(r, "pose");
  ASSERT_EQ(poses.size(), 3u);
  EXPECT_GT(poses[1]["position"][2].get<double>(), 10.0);  // moved ahead along +z
  const double heading = poses[2]["euler"][1].get<double>();
  EXPECT_GT(heading, 10.0);  // turned to starboard
  EXPECT_LT(heading, 180.0);
}

TEST_F(HeadlessRun, FromLaunchToALevelAndBackByTheMenus) {
  // The daily sign-in opens by itself in the first menu of a process and stays over the boat selection until
  // the player closes it; the controls help greets the player's first level until it is closed.
  Result r = run(
      "wait 6\nclick Agree\nwait 2.5\nclick 关闭签到\nclick BTN_PLAY\nwait 2\nclick LevelButton1\nwait 2\n"
      "click Help_Close\nclick Pause\nclick pHome\nwait 4\n",
      "");
  ASSERT_EQ(r.code, 0);
  std::vector<std::string> names;
  for (const json& e : of(r, "scene")) names.push_back(e["name"]);
  // The whole list must match, so an extra scene load fails just as a missing one does. Menu moves
  // on to Upgrade through Loading without a click, which is why going home from the level ends at
  // Upgrade.
  EXPECT_EQ(names, (std::vector<std::string>{"Start", "Policy", "Menu", "Loading", "Upgrade", "Loading",
                                             "LevelSelection", "Loading", "Level1", "Loading", "Menu",
                                             "Loading", "Upgrade"}));
}

TEST_F(HeadlessRun, TheSignInPanelOpensOncePerProcessAndAClaimPaysIntoTheFeatureWallet) {
  Result r =
      run("wait 6\nclick Agree\nframes 2\nactive 签到\nclick guang\nclick 单倍领取\nclick 签到成功\n"
          "click 关闭签到\nwait 2.5\nclick BTN_BACK\nwait 0.6\nactive 签到\n",
          "");
  ASSERT_EQ(r.code, 0);
  auto shown = of(r, "active");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]["value"], true);   // opened by itself in the first menu of the process
  EXPECT_EQ(shown[1]["value"], false);  // and not again when the menu comes back
  // Stays -1 if no Coin write is traced. The loop overwrites it on each write, so the check sees
  // the final balance.
  int coin = -1;
  bool totalCoinsTouched = false;
  for (const json& e : of(r, "pref")) {
    if (e["key"] == "Coin") coin = e["value"];
    // The seeding itself writes totalCoins as 100, so only another value counts as a change.
    if (e["key"] == "totalCoins" && e["value"] != 100) totalCoinsTouched = true;
  }
  EXPECT_EQ(coin, 5);
  EXPECT_FALSE(totalCoinsTouched);  // the feature wallet is never the boat balance
}

TEST_F(HeadlessRun, WithoutItsDataTheProgramSaysInOneLineWhereItLooked) {
  const fs::path missing = dir / "no-such-data";
  // run() discards stderr, so this test builds its own command. Merging both streams makes the
  // one-line count cover everything the program prints.
  const std::string cmd = "TRAWLER_DATA_DIR='" + missing.string() + "' " + std::string(TRAWLER_BINARY) +
                          " --headless --frames 1 --prefs " + (dir / "prefs.sqlite3").string() + " 2>&1";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[1024];
  // Reads to the end of the output before pclose, so the program is not cut off while writing. The
  // buffer has no terminator, hence the append by length.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  // Code 1 sets this failure apart from a bad script or an unknown scene, which give 2.
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find(missing.string()), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3"));  // it stopped before it opened the store
}

// A headless run, --version and --help load none of the window's, drawing's, fonts' or sound's libraries, nor
// the web library (which waits for a first request), as the dynamic loader reports them.
TEST_F(HeadlessRun, LoadsNoWindowSoundOrWebLibrary) {
  const fs::path log = dir / "loader.txt";
  for (const std::string& args :
       {"--headless --scene Level1 --frames 30 --seed 1 --prefs " + (dir / "prefs.sqlite3").string() +
            " --settings " + (dir / "none.json").string(),
        std::string("--version"), std::string("--help")}) {
    SCOPED_TRACE(args);
    // The loader writes its report to stderr, so only that stream is kept. The shell truncates the
    // log on each pass, so one set of arguments cannot affect the next.
    const std::string cmd =
        "LD_DEBUG=libs " + std::string(TRAWLER_BINARY) + " " + args + " >/dev/null 2>" + log.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // Without this guard an empty log would pass all the checks below, since no library name would
    // be found in it.
    ASSERT_NE(text.str().find("calling init"), std::string::npos) << "the loader said nothing";
    // Names match as substrings anywhere in the report, so "libGL" also catches libGLX, and a mere
    // search for a library counts as well.
    for (const char* library :
         {"libSDL2", "libGL", "libEGL", "libepoxy", "libfontconfig", "libfreetype", "libpng", "libopenal",
          "libasound", "libpulse", "libcurl", "libssl", "libX11"})
      EXPECT_EQ(text.str().find(library), std::string::npos) << library << " was loaded";
  }
}
