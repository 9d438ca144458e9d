// The headless demo a newcomer meets: asked for with --demo, or a plain start where there is no display. It
// plays through the menus into the first level, which the autopilot wins, tells the story, and leaves the
// player's saved game alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* name;
  const char* env;   // options of env(1)
  const char* args;  // after it
};

class DemoRun : public ::testing::TestWithParam<Case> {};

std::string runCapturing(const std::string& cmd, int* code) {
  std::string out;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = ::pclose(p);
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST_P(DemoRun, PlaysTheFirstLevelToAWinAndTellsIt) {
  const Case& c = GetParam();
  const fs::path dir =
      fs::temp_directory_path() / ("trawler-demo-" + std::to_string(::getpid()) + "-" + c.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  int code = -1;
  const std::string out = runCapturing(
      "env " + std::string(c.env) + " XDG_DATA_HOME='" + (dir / "data").string() + "' XDG_CONFIG_HOME='" +
          (dir / "config").string() + "' " TRAWLER_BINARY " --seed 1 " + c.args + " 2>/dev/null",
      &code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(
      out.find(
          "Screens passed: the start screen -> the privacy notice -> the main menu -> the boat selection "
          "-> the level selection -> Level 1."),
      std::string::npos)
      << out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m,
                                std::regex(R"(Level 1: (\d+) kg of fish hauled aboard in (\d+) hauls? )"
                                           R"(\(the quota: (\d+) kg\); (\d+) sharks? netted\.)")))
      << out;
  EXPECT_GE(std::stoi(m[1]), std::stoi(m[3]));  // the quota was on board
  EXPECT_GE(std::stoi(m[2]), 1);
  EXPECT_TRUE(std::regex_search(out, std::regex(R"(Won: the boat stopped in the dock with \d:\d\d left)")))
      << out;
  EXPECT_TRUE(std::regex_search(out, std::regex(R"(Coins: [1-9]\d* earned in the level)"))) << out;
  EXPECT_EQ(out.find("stopped early"), std::string::npos) << out;
  // The demo's coins are not the player's.
  EXPECT_FALSE(fs::exists(dir / "data" / "trawler" / "prefs.sqlite3"));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Starts, DemoRun,
                         ::testing::Values(Case{"AskedFor", "", "--demo"},
                                           Case{"WithoutADisplay", "-u DISPLAY -u WAYLAND_DISPLAY", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
