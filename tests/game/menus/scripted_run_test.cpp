// The issue's scripted runs, through the headless script driver and its trace, over the menu scenes and a
// stand-in for the first level: the same commands the program's `--script` runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/script/script.h"
#include "app/script/script_driver.h"
#include "app/script/script_target.h"
#include "app/script/trace.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_lookup.h"
#include "game/core/pref_keys.h"
#include "game/scenes/boat_catalogue.h"
#include "menu_test_world.h"

namespace trawler::test {
namespace {

using Json = app::Trace::Json;

// The driver's view of the engine: frames, taps through the input, the host's answers and the probes.
class Target : public app::ScriptTarget {
 public:
  explicit Target(engine::Engine& e) : engine_(e) {}
  // Steps by the same delta that frameSeconds() reports, so the driver's idea of elapsed time
  // matches the engine's clock.
  void runFrame() override { engine_.frame(engine_.fixedFrameDelta()); }
  double frameSeconds() const override { return engine_.fixedFrameDelta(); }
  // Gives nothing when no UI element has that name, which leaves it to the driver to deal with a
  // tap that has no target.
  std::optional<glm::vec2> uiCentre(const std::string& name) override {
    engine::SceneObject* o = engine::findUiElement(engine_.world(), name);
    return o ? engine::uiCentre(*o) : std::nullopt;
  }
  // Uses pointer 0 throughout, so a script has a single finger. Any phase other than "down" or
  // "move" lifts it.
  void pointer(const std::string& phase, glm::vec2 p) override {
    if (phase == "down")
      engine_.input().pointerDown(0, p.x, p.y);
    else if (phase == "move")
      engine_.input().pointerMove(0, p.x, p.y);
    else
      engine_.input().pointerUp(0, p.x, p.y);
  }
  void axis(const std::string&, double) override {}
  void backKey() override { engine_.input().backKey(); }
  // A host message without an argument is delivered with an empty string, as for "host ADSS
  // RVCallBack" below.
  void host(const std::string& object, const std::string& method,
            const std::optional<std::string>& arg) override {
    engine_.host().deliver(object, method, arg.value_or(""));
  }
  std::string autopilot(bool) override { return "no level to play here"; }
  // Two levels of absence: the outer optional is empty when no object is found, the inner one when
  // the object is there but has no Text.
  std::optional<std::optional<std::string>> text(const std::string& name) override {
    engine::SceneObject* o = engine_.world().find(name);
    if (!o) return std::nullopt;
    auto* t = o->getComponent<engine::Text>();
    return t ? std::optional<std::string>(t->text) : std::optional<std::string>();
  }
  // Looks the object up with findAny, so that one which is switched off is reported as false and
  // not as missing. The hidden BTN_BUY in the purchase test depends on this.
  std::optional<bool> active(const std::string& name) override {
    engine::SceneObject* o = engine_.world().findAny(name);
    return o ? std::optional<bool>(o->activeInHierarchy()) : std::nullopt;
  }
  std::optional<app::Pose> pose(const std::string&) override { return std::nullopt; }
  std::string screenshot(const std::string&) override { return "no screenshots here"; }
  bool finished() const override { return false; }

 private:
  // Not owned; the engine must outlive the target, which play() keeps on its stack for one run
  // only.
  engine::Engine& engine_;
};

// Runs a script against the fixture's engine and checks what the trace recorded, not the objects
// directly. play() sends the trace to a temporary file, one JSON event per line, and parses it
// back once the driver is done; values() then picks one field out of the events of one kind. Saved
// preferences are set before play() and read after it.
class ScriptedRun : public MenuWorld {
 protected:
  // Runs the script from `scene` and returns the trace's events; the exit code goes to `code`.
  std::vector<nlohmann::json> play(const std::string& scene, const std::string& text) {
    std::FILE* out = std::tmpfile();
    trace = std::make_unique<app::Trace>(out);
    trace->setClock([this] { return world().clock().frameCount(); },
                    [this] { return world().clock().preciseUnscaledTime(); });
    // Registered before start(), so that the first scene is recorded too. The callback outlives
    // the run, hence the check that a trace still exists.
    world().onSceneLoaded([this](const engine::SceneInfo& s) {
      if (trace) trace->emit("scene", Json{{"name", s.name}, {"index", s.index}});
    });
    start(scene);
    app::ScriptError error;
    auto script = app::parseScript(text, &error);
    EXPECT_TRUE(script) << error.message;
    Target target(engine());
    app::ScriptDriver driver(target, *trace);
    // A script that fails to parse is not run and leaves -1, so the tests' check for exit code 0
    // fails as well.
    code = script ? driver.run(*script) : -1;
    // The trace is dropped before its file is read back, and the scene callback does nothing from
    // here on.
    trace.reset();
    std::rewind(out);
    std::vector<nlohmann::json> events;
    // An event's line has to fit in 4095 characters, because fgets would split a longer one and
    // each piece is parsed by itself.
    char line[4096];
    while (std::fgets(line, sizeof line, out)) events.push_back(nlohmann::json::parse(line));
    std::fclose(out);
    return events;
  }
  // Strings come back bare and other values as their JSON text: index 0 becomes "0", true becomes
  // "true" and a null becomes "null". Every event of the kind must carry the field.
  static std::vector<std::string> values(const std::vector<nlohmann::json>& events, const std::string& kind,
                                         const std::string& field) {
    std::vector<std::string> out;
    for (const nlohmann::json& e : events)
      if (e["event"] == kind)
        out.push_back(e[field].is_string() ? e[field].get<std::string>() : e[field].dump());
    return out;
  }
  std::unique_ptr<app::Trace> trace;
  int code = -1;
};

TEST_F(ScriptedRun, FromBuildIndexZeroToTheFirstLevelAndBack) {
  // The waits sit just past the moments they wait for: 2.1 s for the two-second splash, and 3.1 s
  // for the notice that follows 3 s after it.
  const auto events = play(world().scenes().nameOf(0), R"(# a fresh save, no input but these taps
wait 2.1     # the policy scene
wait 3.1     # its notice
click Agree
wait 1.5     # the menu moves on by itself, through the loading scene
click BTN_PLAY
wait 0.5
click LevelButton1
wait 0.2
click pHome  # the pause panel's home button
wait 1.5
)");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(
      values(events, "scene", "name"),
      (std::vector<std::string>{"Start", "Policy", "Menu", "Loading", "Upgrade", "Loading", "LevelSelection",
                                "Loading", "Level1", "Loading", "Menu", "Loading", "Upgrade"}));
  EXPECT_EQ(values(events, "scene", "index")[0], "0");
  EXPECT_EQ(values(events, "scene", "index")[2], "2");
}

TEST_F(ScriptedRun, BuyingBoatThreeWithItsPriceInTheStore) {
  prefs().setInt(keys::PlayerPref, -1);
  // Exactly the price, so the purchase must succeed with nothing to spare and leave 0 coins.
  prefs().setInt(keys::totalCoins, boatCatalogue()[3].price);
  // Boats count from 0, so three steps right reach boat 3, whose flag is the fourth in the saved
  // list.
  const auto events = play("Upgrade", R"(frames 2
click BTN_RIGHT_ARROW
wait 0.3
click BTN_RIGHT_ARROW
wait 0.3
click BTN_RIGHT_ARROW
wait 0.3
click BTN_BUY
wait 0.3
text _totalCoins
active BTN_PLAY
active BTN_BUY
)");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(prefs().getInt(keys::totalCoins), 0);
  EXPECT_EQ(prefs().getString(keys::TRAINS), "1#0#0#1#0#0#0#0");
  EXPECT_EQ(values(events, "text", "value"), std::vector<std::string>{"0"});
  EXPECT_EQ(values(events, "active", "value"), (std::vector<std::string>{"true", "false"}));
}

TEST_F(ScriptedRun, FiveWatchedVideosUnlockTheSecondBoat) {
  std::string script = "frames 2\nclick BTN_RIGHT_ARROW\nwait 0.3\ntext _text\n";
  // Each round taps the button, then plays the host's part by reporting the video as watched. With
  // the label read before the first round, that makes six readings.
  for (int i = 0; i < 5; ++i) script += "click VideoAdButton\nhost ADSS RVCallBack\nframes 2\ntext _text\n";
  script += "active BTN_PLAY\n";
  const auto events = play("Upgrade", script);
  EXPECT_EQ(code, 0);
  const std::vector<std::string> labels = values(events, "text", "value");
  ASSERT_EQ(labels.size(), 6u);
  // labels[0] asks for 5 videos and labels[4] for 1.
  for (int left = 5; left >= 1; --left)
    EXPECT_EQ(labels[5 - left], "观看 " + std::to_string(left) + " 次视频解锁奖励");
  EXPECT_EQ(labels[5], "null");  // the button has gone with boat 1 owned
  EXPECT_EQ(values(events, "active", "value"), std::vector<std::string>{"true"});
  EXPECT_EQ(prefs().getString(keys::TRAINS), "1#1#0#0#0#0#0#0");
}

}  // namespace
}  // namespace trawler::test
