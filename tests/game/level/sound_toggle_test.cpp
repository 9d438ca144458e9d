/*
 * Clicks a sound button on a test canvas and checks that each click flips the mute state of the
 * audio system, the button's look and the sound value in the settings. The fixture gives the world
 * its own audio and settings services and a separate directory for the settings file, so a test
 * can prepare that file before the click and read it back after. A save must leave the file's
 * other values alone, and without a usable file the switch still works, with one logged line.
 */
#include "game/level/sound_toggle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/runtime/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_fixture.h"
#include "support/recorder.h"
#include "tests/support/log_capture.h"

using engine::SceneObject;
using trawler::SoundToggle;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so a test can tell that a file was not rewritten. A
// file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file for the next
// line. The parent directory has to exist already.
void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

nlohmann::json readJson(const fs::path& p) {
  return nlohmann::json::parse(readFile(p));
}

// The pause panel's sound button on a canvas, with the audio and settings services of a run.
class SoundToggleTest : public ui_testing::UiFixture {
 protected:
  SoundToggleTest() {
    // Process id and test name keep runs side by side out of each other's files.
    dir = fs::temp_directory_path() / ("trawler-sound-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The trawler directory is not created here, so a first save has to make it; tests that write
    // the file beforehand create it themselves.
    settings.file = dir / "trawler" / "settings.json";
    world.services().audio = &audio;
    world.services().settings = &settings;
    testing_support::journal().clear();
  }
  ~SoundToggleTest() override {
    // The world's objects go while audio and settings, members of this class, still exist; world
    // belongs to a base class and outlives them.
    world.clear();
    fs::remove_all(dir);
  }

  // "pSound" as the HUD prefab makes it: a picture with a button that also tells the HUD its name.
  SceneObject& soundButton() {
    SceneObject& hud = world.createObject("HUD");
    hud.addComponent<testing_support::Recorder>().label = "hud";
    SceneObject& b = picture("pSound", {100, 100}, {80, 80});
    b.getComponent<engine::Image>()->colour = {0.8f, 0.6f, 0.4f, 0.9f};
    b.addComponent<engine::Button>().onClick.addWired(hud, "Ping");
    b.addComponent<SoundToggle>();
    frame();
    return b;
  }
  // Each test places its button with the same {100, 100} and {80, 80}, so this one point hits it
  // everywhere.
  void click() { tap({140, 140}); }
  glm::vec4 colour(SceneObject& b) { return b.getComponent<engine::Image>()->colour; }

  fs::path dir;
  engine::AudioSystem audio;
  engine::Settings settings;
  testing_support::LogCapture captured;
  // Refers into captured, so it must be declared after it.
  std::vector<std::string>& logged = captured.lines;
};

TEST_F(SoundToggleTest, EachClickFlipsAllSoundAndKeepsItInTheSettingsFile) {
  SceneObject& b = soundButton();
  EXPECT_FALSE(audio.muted());

  click();
  EXPECT_TRUE(audio.muted());
  EXPECT_FALSE(settings.values.sound);
  EXPECT_EQ(readJson(settings.file).at("sound"), false);
  EXPECT_FLOAT_EQ(colour(b).x, 0.4f);  // dimmed while off, its own alpha kept
  EXPECT_FLOAT_EQ(colour(b).w, 0.9f);

  click();
  EXPECT_FALSE(audio.muted());
  EXPECT_TRUE(settings.values.sound);
  EXPECT_EQ(readJson(settings.file).at("sound"), true);
  // Back to the full 0.8, not a further change to the dimmed 0.4.
  EXPECT_FLOAT_EQ(colour(b).x, 0.8f);

  // The HUD's own dispatch of the name still runs alongside, once per click.
  const auto& j = testing_support::journal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "hud:Ping"), 2);
  EXPECT_TRUE(logged.empty());
}

TEST_F(SoundToggleTest, ANewRunReadsTheSoundItWasLeftWith) {
  soundButton();
  click();
  std::vector<std::string> problems;
  engine::Settings next = engine::Settings::load(settings.file, &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_FALSE(next.values.sound);
}

TEST_F(SoundToggleTest, TheFileKeepsWhatTheUserWroteAndNotThisRunsFlags) {
  fs::create_directories(settings.file.parent_path());
  writeFile(settings.file,
            R"({"window_width": 1600, "mail_suffix": "@boats.example", "from_a_newer_version": 5})");
  // Memory now says 1920 and the file 1600; the save has to keep the file's number.
  settings.values.windowWidth = 1920;  // given on the command line for this run only
  soundButton();
  click();
  const nlohmann::json saved = readJson(settings.file);
  EXPECT_EQ(saved.at("sound"), false);
  EXPECT_EQ(saved.at("window_width"), 1600);
  EXPECT_EQ(saved.at("mail_suffix"), "@boats.example");
  EXPECT_EQ(saved.at("from_a_newer_version"), 5);
}

TEST_F(SoundToggleTest, ASettingsFileThatCannotBeReadIsLeftAloneAndTheSwitchWorksForTheRun) {
  fs::create_directories(settings.file.parent_path());
  writeFile(settings.file, "{ \"sound\": true, oops");
  soundButton();
  click();
  EXPECT_TRUE(audio.muted());
  EXPECT_EQ(readFile(settings.file), "{ \"sound\": true, oops");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("for this run only"), std::string::npos) << logged[0];
}

TEST_F(SoundToggleTest, WithoutASettingsFileTheSwitchWorksForTheRunAndSaysSo) {
  settings.file.clear();
  soundButton();
  click();
  EXPECT_TRUE(audio.muted());
  EXPECT_FALSE(settings.values.sound);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("no settings file"), std::string::npos) << logged[0];
}

TEST_F(SoundToggleTest, TheButtonShowsTheStateTheRunStartedIn) {
  // Muted before the button exists, so the toggle has to take its first look from the audio
  // system, not from a click.
  audio.setMuted(true);  // the engine owner mutes when the settings say "sound": false
  SceneObject& b = soundButton();
  EXPECT_FLOAT_EQ(colour(b).x, 0.4f);
  click();
  EXPECT_FALSE(audio.muted());
  EXPECT_FLOAT_EQ(colour(b).x, 0.8f);
}

TEST_F(SoundToggleTest, SpritesWhenBothAreGivenEvenAfterTheComponentWasAdded) {
  audio.setMuted(true);
  SceneObject& hud = world.createObject("HUD");
  SceneObject& b = picture("pSound", {100, 100}, {80, 80});
  b.addComponent<engine::Button>().onClick.addWired(hud, "Ping");
  auto& t = b.addComponent<SoundToggle>();  // enabled at once, before its fields are set
  t.soundOnSprite = "sound_on";
  t.soundOffSprite = "sound_off";
  frame();
  EXPECT_EQ(b.getComponent<engine::Image>()->sprite, "sound_off");
  EXPECT_FLOAT_EQ(colour(b).x, 1.0f);  // a sprite of its own, not a dimmed one
  click();
  EXPECT_EQ(b.getComponent<engine::Image>()->sprite, "sound_on");
  click();
  EXPECT_EQ(b.getComponent<engine::Image>()->sprite, "sound_off");
}

TEST_F(SoundToggleTest, ACopiedPanelSwitchesOnceAClick) {
  SceneObject& original = soundButton();
  // The copy is taken while the original is inactive, so it has to be activated itself. Only one
  // of the two is active at each click, and both switch the same audio state: a second flip in one
  // click would undo the first.
  original.setActive(false);
  SceneObject& copy = world.instantiate(original, canvasObject);
  copy.setActive(true);
  frame();
  click();
  EXPECT_TRUE(audio.muted());  // one flip, not two
  original.setActive(true);
  copy.setActive(false);
  frame();
  click();
  EXPECT_FALSE(audio.muted());
}

}  // namespace
