// Headless runs over the engine owner: the script's host puts each call in the trace and the script answers
// with `host` lines; the development host answers a rewarded video by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/script/script.h"
#include "app/script/script_driver.h"
#include "app/script/trace.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/engine.h"
#include "game/core/pref_keys.h"
#include "game/host/show_ad.h"
#include "support/recorder.h"
#include "tests/support/log_capture.h"

namespace trawler {
namespace {

using Json = app::Trace::Json;

// The driver's view of the engine: frames, and the host's answers through the bridge. The probes this run
// does not use answer "nothing there".
class EngineScriptTarget : public app::ScriptTarget {
 public:
  // Keeps only a reference, so the engine must outlive the target.
  explicit EngineScriptTarget(engine::Engine& e) : engine_(e) {}
  // Steps by the same delta that frameSeconds() reports, so the driver's idea of time matches the
  // engine's.
  void runFrame() override { engine_.frame(engine_.fixedFrameDelta()); }
  double frameSeconds() const override { return engine_.fixedFrameDelta(); }
  std::optional<glm::vec2> uiCentre(const std::string&) override { return std::nullopt; }
  void pointer(const std::string&, glm::vec2) override {}
  void axis(const std::string&, double) override {}
  void backKey() override {}
  void host(const std::string& object, const std::string& method,
            const std::optional<std::string>& argument) override {
    // A script line without a value, such as "host ADSS RVCallBack", arrives as an empty string.
    // The callback runs in a later runFrame(), not here.
    engine_.host().deliver(object, method, argument.value_or(""));
  }
  std::string autopilot(bool) override { return "no autopilot here"; }
  std::optional<std::optional<std::string>> text(const std::string&) override { return std::nullopt; }
  std::optional<bool> active(const std::string&) override { return std::nullopt; }
  std::optional<app::Pose> pose(const std::string&) override { return std::nullopt; }
  std::string screenshot(const std::string&) override { return "no screenshots here"; }
  // The target never ends a run by itself; the script's own lines decide its length.
  bool finished() const override { return false; }

 private:
  engine::Engine& engine_;
};

// Splits the trace into one JSON value per line. Blank lines are skipped, and a last line without
// a newline still counts. A malformed line makes the parser throw, which fails the test.
std::vector<nlohmann::json> readTrace(std::FILE* f) {
  // The stream was just written to, so it must be repositioned before it can be read, and reading
  // has to start at the first event.
  std::rewind(f);
  std::string all;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f)) all.append(buffer, n);
  std::vector<nlohmann::json> events;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) events.push_back(nlohmann::json::parse(all.substr(start, end - start)));
    start = end + 1;
  }
  return events;
}

// Only describes the scene; the object and its ShowAD come into being when the scene is loaded, so
// this must run first.
void registerShop(engine::World& world) {
  world.scenes().add("Shop", [](engine::World& w) { w.createObject("Shop").addComponent<ShowAD>(); });
}

TEST(HostScriptRun, HostLineRunsTheStoredReward) {
  testing_support::LogCapture quiet;
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // Lives outside the engine's block because the host and preference listeners hold it by
  // reference for as long as the engine exists.
  app::Trace trace(out);
  {
    engine::EngineOptions options;
    options.prefsInMemory = true;
    options.seed = 1;
    options.host = engine::HostKind::Script;
    options.hostListener = [&trace](const std::string& method, const std::vector<std::string>& args) {
      trace.emit("host", Json{{"method", method}, {"args", args}});
    };
    engine::Engine eng(std::move(options));
    // Events are stamped with the engine's frame count, and the second clock is fixed at zero so
    // that no real time enters the trace. The lambda refers to the engine, so nothing may be
    // emitted once the block has ended.
    trace.setClock([&] { return eng.world().clock().frameCount(); }, [] { return 0.0; });
    // Attached before the shop loads, so writes made during loading would show up in the
    // comparison too.
    eng.prefs().setWriteListener([&](const engine::PreferenceStore::Write& w) {
      trace.emit("pref", Json{{"key", w.key}, {"value", w.intValue}});
    });
    registerShop(eng.world());
    ASSERT_TRUE(eng.world().loadSceneNow("Shop"));
    eng.frame(eng.fixedFrameDelta());
    // The player taps the shop's rewarded-video button.
    ASSERT_TRUE(eng.world().find("Shop")->sendMessage("Show_JL"));

    app::ScriptError error;
    // One frame has already run, so "frames 2" brings the count to 3. Each reply is handed over at
    // the start of the next frame, before the count moves on, which stamps the rewards 3 and 4.
    auto script = app::parseScript(
        "frames 2\nhost ADSS RVCallBack\nframes 1\nhost ADSS RVCallBack\nframes 1\n", &error);
    ASSERT_TRUE(script) << error.message;
    EngineScriptTarget target(eng);
    app::ScriptDriver driver(target, trace);
    EXPECT_EQ(driver.run(*script), 0);
    // One tap and two callbacks, at 500 each.
    EXPECT_EQ(eng.prefs().getInt(keys::Total_Cash), 1000);
  }
  std::vector<nlohmann::json> events = readTrace(out);
  std::fclose(out);

  // Keeps the two kinds of event in trace order and drops the rest, so the comparison covers both
  // their order and their number.
  std::vector<std::string> seen;
  for (const nlohmann::json& e : events) {
    if (e["event"] == "host")
      seen.push_back("host " + e["method"].get<std::string>() + " " + e["args"].dump());
    if (e["event"] == "pref")
      seen.push_back("pref " + e["key"].get<std::string>() + " " + std::to_string(e["value"].get<int>()) +
                     " frame " + std::to_string(e["frame"].get<int>()));
  }
  // The reward lands in the frame after each host line: delivered between frames 3 and 4, then 4 and 5.
  EXPECT_EQ(seen, (std::vector<std::string>{"host ShowAD_JL []", "pref Total_Cash 500 frame 3",
                                            "pref Total_Cash 1000 frame 4"}));
}

TEST(HostScriptRun, DevelopmentHostRewardsAtOnceAndAnswersFromSettings) {
  testing_support::LogCapture capture;
  // The capture sits outside the engine's block, so its lines can still be read after the engine
  // is gone.
  std::vector<std::string>& lines = capture.lines;
  {
    engine::EngineOptions options;
    options.prefsInMemory = true;
    options.host = engine::HostKind::Development;
    options.settings.values.devMoreGamesAnswer = "-1";
    engine::Engine eng(std::move(options));
    registerShop(eng.world());
    ASSERT_TRUE(eng.world().loadSceneNow("Shop"));
    // Features reach the host through the world's services; this shows they use the same bridge
    // that the test calls directly.
    ASSERT_EQ(eng.world().services().host, &eng.host());

    eng.world().find("Shop")->getComponent<ShowAD>()->Show_JL();
    EXPECT_FALSE(eng.prefs().hasKey(keys::Total_Cash));  // the answer waits for the next between-frames step
    eng.frame(eng.fixedFrameDelta());
    EXPECT_EQ(eng.prefs().getInt(keys::Total_Cash), 500);
    eng.frame(eng.fixedFrameDelta());
    EXPECT_EQ(eng.prefs().getInt(keys::Total_Cash), 500);  // one video, one reward

    // A visibility request is answered on the named object's callback with the setting ("-1" hides);
    // a call that is no request gets no answer.
    testing_support::journal().clear();
    eng.world().createObject("MoreGames").addComponent<testing_support::Recorder>().recordFrames = false;
    // Cleared again because creating the recorder may itself write entries, which do not belong in
    // the comparison below.
    testing_support::journal().clear();
    eng.host().call("SetMoreGame", "MoreGames", "Say", "-1");
    // Both requests pass "-1" but get different answers, so the answer comes from the settings and
    // does not echo the argument.
    eng.host().call("SetPolicy", "MoreGames", "Say", "-1");
    eng.host().call("MoreGame");
    eng.frame(eng.fixedFrameDelta());
    // The replies come before "r:start" because the host's answers are delivered ahead of the
    // world's own frame, in which the new component starts.
    EXPECT_EQ(testing_support::journal(), (std::vector<std::string>{"r:Say -1", "r:Say 1", "r:start"}));
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "host: ShowAD_JL"), lines.end());
  // Arguments are logged in parentheses, separated by commas; a call without arguments is logged
  // by its name alone.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "host: SetMoreGame(MoreGames, Say, -1)"), lines.end());
}

}  // namespace
}  // namespace trawler
