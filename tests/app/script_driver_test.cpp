/*
 * Drives parsed scripts through the script driver against a fake game and checks what comes out on
 * both sides: the calls the game received, in order, and the trace text. The fake's frame counter
 * is the only clock: it times waits, feeds the trace and stamps pointer calls, so a test can tell
 * in which frame a tap went down. A run that ends by itself, by quit or by the frame limit gives
 * code 0; an error gives code 2 and leaves the remaining commands undone.
 */
#include "app/script/script_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace trawler::app;

namespace {
// Records what the driver asks of the game.
class FakeTarget : public ScriptTarget {
 public:
  int frames = 0;
  std::vector<std::string> calls;
  // Covered and Bare have a centre like BTN, so a tap on them is sent; only the map below makes
  // them differ. A name missing here ends the run with "no active UI element named".
  std::map<std::string, glm::vec2> ui{{"BTN", {100, 200}}, {"Covered", {300, 400}}, {"Bare", {500, 600}}};
  // What a tap at each element's centre lands on instead of it ("" nothing); absent: the element itself.
  std::map<std::string, std::string> elsewhere{{"Covered", "Background"}, {"Bare", ""}};
  void runFrame() override { ++frames; }
  // With 60 frames a second, a wait of 0.5 s comes to 30 calls of runFrame.
  double frameSeconds() const override { return 1.0 / 60; }
  std::optional<glm::vec2> uiCentre(const std::string& n) override {
    auto it = ui.find(n);
    if (it == ui.end()) return std::nullopt;
    return it->second;
  }
  // No value means the tap reaches its element and nothing is reported. An empty string means it
  // reaches nothing, which the trace shows as "hit":null.
  std::optional<std::string> tapLandsElsewhere(const std::string& n, glm::vec2) override {
    auto it = elsewhere.find(n);
    if (it == elsewhere.end()) return std::nullopt;
    return it->second;
  }
  // Stamped with the frames already run, so two phases with the same number would have happened
  // within one frame.
  void pointer(const std::string& phase, glm::vec2 p) override {
    calls.push_back("pointer " + phase + " " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) +
                    " @" + std::to_string(frames));
  }
  void axis(const std::string& n, double v) override {
    calls.push_back("axis " + n + " " + std::to_string(v));
  }
  void backKey() override { calls.push_back("back"); }
  // An empty answer means the key was taken; other text is the error that stops the run. The
  // refused key is not recorded.
  std::string key(const std::string& n, const std::string& phase) override {
    if (n == "nokey") return "key: 'nokey' is no key the game knows";
    calls.push_back("key " + n + " " + phase);
    return {};
  }
  void host(const std::string& o, const std::string& m, const std::optional<std::string>& a) override {
    calls.push_back("host " + o + " " + m + " " + a.value_or("-"));
  }
  // A non-empty answer is a refusal, so a script that turns the autopilot on ends with code 2 and
  // this message.
  std::string autopilot(bool) override { return "no autopilot here"; }
  // The outer optional is empty when nothing has that name, the inner one when the object is there
  // without a text. The trace writes null for both, and neither stops the run.
  std::optional<std::optional<std::string>> text(const std::string& n) override {
    if (n == "Label") return std::optional<std::string>("时间 02:30");
    if (n == "Plain") return std::optional<std::string>();
    return std::nullopt;
  }
  std::optional<bool> active(const std::string& n) override {
    if (n == "Panel") return false;
    return std::nullopt;
  }
  // Unlike text and active, a pose asked of an unknown name is an error that stops the run.
  std::optional<Pose> pose(const std::string& n) override {
    if (n == "Boat") return Pose{{1, 2, 3}, {0, 90, 0}};
    return std::nullopt;
  }
  std::string screenshot(const std::string&) override { return {}; }
  // Ends a run even in the middle of a wait. The default limit is far above what these scripts
  // need; a test lowers it to see the cut.
  bool finished() const override { return frames >= limit; }
  int limit = 1000000;
};

struct RunResult {
  int code;
  std::string trace;
};

// Runs the text on the target and returns the exit code with the whole trace. The text has to
// parse; scripts with bad syntax belong to the parser's tests.
RunResult run(FakeTarget& target, const std::string& text) {
  ScriptError err;
  auto script = parseScript(text, &err);
  EXPECT_TRUE(script) << err.message;
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* mem = open_memstream(&buf, &len);
  Trace trace(mem);
  trace.setClock([&] { return static_cast<std::uint64_t>(target.frames); },
                 [&] { return target.frames / 60.0; });
  ScriptDriver driver(target, trace);
  int code = driver.run(*script);
  // open_memstream brings buf and len up to date only on a flush or close, so the stream is closed
  // before they are read. The buffer is then the caller's to free.
  std::fclose(mem);
  std::string out(buf, len);
  std::free(buf);
  return {code, out};
}
}  // namespace

TEST(ScriptDriver, WaitsAndFramesAdvanceTheGame) {
  FakeTarget t;
  EXPECT_EQ(run(t, "wait 1\nframes 5\nwait 0.5\n").code, 0);
  EXPECT_EQ(t.frames, 60 + 5 + 30);
}

TEST(ScriptDriver, ClickIsATapAtTheElementCentreOverTwoFrames) {
  FakeTarget t;
  run(t, "click BTN\npress BTN\nrelease BTN\npointer move 5 6\n");
  // Each phase is followed by one frame: the click takes frames 0 and 1, so the press starts at 2,
  // the release at 3 and the move at 4.
  EXPECT_EQ(t.calls, (std::vector<std::string>{"pointer down 100 200 @0", "pointer up 100 200 @1",
                                               "pointer down 100 200 @2", "pointer up 100 200 @3",
                                               "pointer move 5 6 @4"}));
}

TEST(ScriptDriver, ATapThatAnotherElementWouldTakeIsReportedAndStillGoesDown) {
  FakeTarget t;
  RunResult r = run(t, "click BTN\nclick Covered\npress Bare\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.trace.find(R"("name":"BTN")"), std::string::npos) << "a tap on its element is not reported";
  EXPECT_NE(r.trace.find(R"("event":"missed","line":2,"name":"Covered","hit":"Background")"),
            std::string::npos)
      << r.trace;
  EXPECT_NE(r.trace.find(R"("event":"missed","line":3,"name":"Bare","hit":null)"), std::string::npos)
      << r.trace;
  // Two calls for each click and one for the press: 2 + 2 + 1.
  EXPECT_EQ(t.calls.size(), 5u) << "every tap still reaches the game";
}

TEST(ScriptDriver, ProbesAnswerInTheTrace) {
  FakeTarget t;
  RunResult r = run(t, "text Label\ntext Plain\ntext Missing\nactive Panel\nactive Missing\npose Boat\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.trace.find(R"("event":"text","name":"Label","value":"时间 02:30")"), std::string::npos)
      << r.trace;
  EXPECT_NE(r.trace.find(R"("name":"Plain","value":null)"), std::string::npos);
  EXPECT_NE(r.trace.find(R"("name":"Missing","value":null)"), std::string::npos);
  EXPECT_NE(r.trace.find(R"("event":"active","name":"Panel","value":false)"), std::string::npos);
  EXPECT_NE(r.trace.find(R"("event":"pose","name":"Boat","position":[1.0,2.0,3.0],"euler":[0.0,90.0,0.0])"),
            std::string::npos)
      << r.trace;
}

TEST(ScriptDriver, ErrorsStopTheRunWithCodeTwoAndNameTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"wait 0.1\nclick Nowhere\nwait 5\n", R"("line":2,"message":"no active UI element named 'Nowhere'")"},
      {"pose Ghost\n", R"("line":1,"message":"no active object named 'Ghost'")"},
      {"autopilot on\n", R"("line":1,"message":"no autopilot here")"},
  };
  for (const Case& c : cases) {
    FakeTarget t;
    RunResult r = run(t, c.script);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.trace.find(c.message), std::string::npos) << r.trace;
    // The first script waits 6 frames before its bad click. Had it gone on, the wait of 5 s would
    // have added 300.
    EXPECT_LT(t.frames, 60);
  }
}

TEST(ScriptDriver, QuitAndFrameLimitEndTheRun) {
  FakeTarget t;
  EXPECT_EQ(run(t, "frames 3\nquit\nframes 100\n").code, 0);
  EXPECT_EQ(t.frames, 3);
  FakeTarget limited;
  limited.limit = 10;
  EXPECT_EQ(run(limited, "wait 100\nhost A B\n").code, 0);
  // The wait asks for 6000 frames and is cut at 10. The host line after it is never reached, yet
  // the code stays 0.
  EXPECT_EQ(limited.frames, 10);
  EXPECT_TRUE(limited.calls.empty());
}

TEST(ScriptDriver, HostAxisAndBackKeyGoToTheTarget) {
  FakeTarget t;
  run(t, "host ADSS RVCallBack\nhost Obj Set a b c\naxis Vertical 0.5\nkey back\n");
  // The host argument is the rest of the line, spaces included; "-" is the fake's mark for a call
  // without one.
  EXPECT_EQ(t.calls, (std::vector<std::string>{"host ADSS RVCallBack -", "host Obj Set a b c",
                                               "axis Vertical 0.500000", "back"}));
}

TEST(ScriptDriver, KeysAreTappedOrHeldAndAnUnknownOneStopsTheRun) {
  FakeTarget t;
  const RunResult r = run(t, "key p\nkey w down\nkey w up\nkey back down\nkey nokey\nkey p\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.trace.find("no key the game knows"), std::string::npos) << r.trace;
  // "back" alone is the device back key; held or let go it is a key like the others.
  EXPECT_EQ(t.calls, (std::vector<std::string>{"key p tap", "key w down", "key w up", "key back down"}));
  // One frame for each of the four accepted keys, a tap included. The refused key costs none, and
  // the last "key p" is not run.
  EXPECT_EQ(t.frames, 4);
}
