// The game in a window under Xvfb, from launch to a won level with the autopilot, with screenshots on the
// way.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/gl/png_io.h"
#include "tests/support/private_display.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one run's files, left in the build folder for a person to look at.
fs::path freshFolder(const std::string& name) {
  const fs::path dir = fs::path(DRAWN_OUTPUT_DIR) / "pictures" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The program on DISPLAY with ARGS, a store and settings of its own in DIR, the script DIR/run.script and
// the trace DIR/trace.jsonl; its output goes to DIR/log.txt. Returns what std::system returns.
int runProgram(const testing_support::PrivateDisplay& display, const fs::path& dir, const std::string& args) {
  const std::string cmd = "DISPLAY=" + display.name() + " " + std::string(TRAWLER_BINARY) + " " + args +
                          " --prefs " + (dir / "prefs.sqlite3").string() + " --settings " +
                          (dir / "none.json").string() + " --script " + (dir / "run.script").string() +
                          " --trace " + (dir / "trace.jsonl").string() + " > " + (dir / "log.txt").string() +
                          " 2>&1";
  return std::system(cmd.c_str());
}

}  // namespace

TEST(WindowedRun, FromLaunchToAWonLevelWithTheAutopilot) {
  const testing_support::PrivateDisplay display(1280, 720);
  ASSERT_TRUE(display.started()) << display.problem();
  const fs::path dir = freshFolder("won_level");
  const char* shots[] = {"menu", "boats", "level", "won"};
  {
    std::ofstream s(dir / "run.script");
    s << "wait 2.6\nwait 3.4\nclick Agree\nframes 10\nscreenshot " << (dir / "menu.png").string() << "\n"
      << "wait 2.5\nclick 关闭签到\nscreenshot " << (dir / "boats.png").string() << "\n"
      << "click BTN_PLAY\nwait 2\nclick LevelButton1\nwait 2\nautopilot on\nwait 3\n"
      << "screenshot " << (dir / "level.png").string() << "\n"
      << "wait 45\nactive LC_PopUp\nscreenshot " << (dir / "won.png").string() << "\nquit\n";
  }
  int status = runProgram(display, dir, "--seed 1");
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "see " << (dir / "log.txt");

  bool won = false;
  std::vector<std::string> scenes;
  std::ifstream in(dir / "trace.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto e = nlohmann::json::parse(line);
    EXPECT_NE(e["event"], "error") << line;
    if (e["event"] == "scene") scenes.push_back(e["name"]);
    if (e["event"] == "active" && e["name"] == "LC_PopUp") won = e["value"] == true;
  }
  EXPECT_TRUE(won);
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Level1"), scenes.end());
  for (const char* shot : shots) {
    std::string why;
    auto png = engine::gl::readPng(dir / (std::string(shot) + ".png"), &why);
    ASSERT_TRUE(png) << shot << ": " << why;
    EXPECT_EQ(png->width, 1280);
    EXPECT_EQ(png->height, 720);
  }
}

// A scene that slides its title in as it starts must take its places from the window even when it is the
// first scene, built before the window opens.
TEST(WindowedRun, TheFirstSceneIsLaidOutForTheWindow) {
  const testing_support::PrivateDisplay display(1280, 720);
  ASSERT_TRUE(display.started()) << display.problem();
  const fs::path dir = freshFolder("first_scene");
  std::ofstream(dir / "run.script") << "wait 1.5\npose TitleBanner\nquit\n";
  int status = runProgram(display, dir, "--seed 1 --scene LevelSelection");
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "see " << (dir / "log.txt");
  bool posed = false;
  std::ifstream in(dir / "trace.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto e = nlohmann::json::parse(line);
    if (e["event"] != "pose") continue;
    posed = true;
    // The banner's centre, in the window's pixels: 110 of the 1080-high layout below the top of a 720-high
    // window (laid out for the default screen, it ends at 970, above the window).
    EXPECT_NEAR(e["position"][1].get<double>(), 720.0 - 110.0 * 720.0 / 1080.0, 1.0) << line;
  }
  EXPECT_TRUE(posed);
}
