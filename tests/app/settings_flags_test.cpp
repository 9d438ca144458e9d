// The settings' command-line flags, as the program builds them from the settings table.
#include "app/settings_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// After a refused command line, ok stays false and the values are plain defaults, not the file's.
struct Parsed {
  bool ok = false;
  engine::SettingsValues values;
};

// Parses the arguments over a settings file's values, as the program does.
Parsed parse(std::vector<std::string> args, engine::SettingsValues fromFile = {}) {
  // The order matters: the flags register themselves on the parser before it parses, and are
  // applied to the values only once parsing has succeeded.
  CLI::App cli{"test", "trawler"};
  const trawler::app::SettingFlags flags(cli);
  // The first entry is the program's name, which the parser does not read as an argument. The
  // others point into args, which lives until the function returns.
  std::vector<const char*> argv{"trawler"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  Parsed p;
  try {
    cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError&) {
    return p;
  }
  flags.applyTo(fromFile);
  p.ok = true;
  p.values = fromFile;
  return p;
}

TEST(SettingFlags, AFlagGivenWinsOverTheFileAndOneNotGivenLeavesIt) {
  engine::SettingsValues file;
  file.mailSuffix = "@file.example";
  file.windowWidth = 800;
  file.fullscreen = true;
  const Parsed p =
      parse({"--width", "1024", "--font", "/f.ttf", "--show-fps", "--render-scale", "0.5"}, file);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.values.windowWidth, 1024);
  EXPECT_EQ(p.values.fontFile, "/f.ttf");
  EXPECT_TRUE(p.values.showFps);
  EXPECT_DOUBLE_EQ(p.values.renderScale, 0.5);
  EXPECT_EQ(p.values.mailSuffix, "@file.example");
  // Set neither by the file nor by a flag, so the built-in default comes through.
  EXPECT_EQ(p.values.windowHeight, 720);
  EXPECT_TRUE(p.values.fullscreen) << "a yes/no flag that is not given does not switch the file's value off";
}

TEST(SettingFlags, BadValuesAreRefused) {
  // A scale above 1, a scale below 0, a word for a number and a bare --sound: each must make the
  // parser throw, which parse reports as not ok.
  const std::vector<std::vector<std::string>> cases = {
      {"--render-scale", "1.5"}, {"--render-scale", "-0.1"}, {"--width", "wide"}, {"--sound"}};
  for (const auto& c : cases) EXPECT_FALSE(parse(c).ok) << c[0];
}

TEST(SettingFlags, EveryFlagIsInTheHelpWithItsSettingsKey) {
  CLI::App cli{"test", "trawler"};
  const trawler::app::SettingFlags flags(cli);
  const std::string help = cli.help();
  int flagged = 0;
  for (const engine::SettingInfo& s : engine::settingsTable()) {
    // Some settings may be set only in the file; a row without a flag has nothing to look for in
    // the help.
    if (!s.flag) continue;
    ++flagged;
    EXPECT_NE(help.find(s.flag), std::string::npos) << s.key;
    EXPECT_NE(help.find("(setting " + std::string(s.key) + ")"), std::string::npos) << s.key;
  }
  // Keeps the test from passing on a table in which no row has a flag, where the loop would check
  // nothing.
  EXPECT_GT(flagged, 0);
}

}  // namespace
