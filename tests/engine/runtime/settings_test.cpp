/*
 * Checks how settings are read from JSON text or a file, saved back, and located. Reading does not
 * stop at a bad entry: each one adds a line to the caller's problem list and leaves its default in
 * place, while good entries beside it still apply. A load remembers its file, which is where a
 * later save writes.
 */
#include "engine/runtime/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using engine::Settings;

TEST(Settings, ProblemsAreReportedByNameAndDefaultsKept) {
  std::vector<std::string> problems;
  // Two entries are good and three are not: an unknown key, a string for a boolean, and 7.5 for a
  // height that must be whole.
  Settings s = Settings::fromJsonText(
      R"({"ip_lookup_url": "https://lookup.test", "sound": "loud", "window_width": 1600, "colour": "blue",
          "window_height": 7.5})",
      &problems);
  EXPECT_EQ(s.values.ipLookupUrl, "https://lookup.test");
  EXPECT_EQ(s.values.windowWidth, 1600);
  EXPECT_TRUE(s.values.sound);
  EXPECT_EQ(s.values.windowHeight, 720);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("'colour'"), std::string::npos);  // keys come in JSON's sorted order
  EXPECT_NE(problems[1].find("'sound' should be a boolean"), std::string::npos);
  EXPECT_NE(problems[2].find("'window_height' should be a number"), std::string::npos);
}

TEST(Settings, TheRenderScaleIsAnyNumber) {
  std::vector<std::string> problems;
  EXPECT_DOUBLE_EQ(Settings::fromJsonText(R"({"render_scale": 0.75})", &problems).values.renderScale, 0.75);
  // JSON's integer 1 has to be accepted as well as 0.75; a reader that took only floating-point
  // values would report it.
  EXPECT_DOUBLE_EQ(Settings::fromJsonText(R"({"render_scale": 1})", &problems).values.renderScale, 1.0);
  EXPECT_TRUE(problems.empty());
  // A wrong type leaves the default, 0.0.
  EXPECT_DOUBLE_EQ(Settings::fromJsonText(R"({"render_scale": "half"})", &problems).values.renderScale, 0.0);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("'render_scale' should be a number"), std::string::npos);
}

TEST(Settings, MalformedOrMissingFiles) {
  std::vector<std::string> problems;
  Settings::fromJsonText("{not json", &problems);
  // Valid JSON whose top level is not an object is one problem, just like text that does not
  // parse.
  Settings::fromJsonText("[1, 2]", &problems);
  ASSERT_EQ(problems.size(), 2u);
  problems.clear();
  Settings missing = Settings::load("/nonexistent/trawler/settings.json", &problems);
  // A missing file is a normal first run: defaults, and no problem reported.
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(missing.values.windowWidth, 1280);
}

TEST(Settings, SaveKeepsUnknownKeysAndRoundTrips) {
  auto dir = std::filesystem::temp_directory_path() / ("trawler-settings-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto file = dir / "settings.json";
  std::ofstream(file) << R"({"sound": true, "future_key": 3})";
  std::vector<std::string> problems;
  Settings s = Settings::load(file, &problems);
  // Only this value changes; save has to merge it into the loaded JSON, or future_key would be
  // lost.
  s.values.sound = false;
  std::string err;
  ASSERT_TRUE(s.save(&err)) << err;
  problems.clear();
  Settings again = Settings::load(file, &problems);
  EXPECT_FALSE(again.values.sound);
  ASSERT_EQ(problems.size(), 1u);  // the unknown key is still there, and still reported
  std::filesystem::remove_all(dir);
}

TEST(Settings, DefaultPathFollowsXdg) {
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(Settings::defaultPath(), std::filesystem::path("/tmp/xdg-test/trawler/settings.json"));
  // The home folder is consulted only once XDG_CONFIG_HOME is unset, and .config is then added to
  // the path.
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(Settings::defaultPath(), std::filesystem::path("/home/player/.config/trawler/settings.json"));
}
