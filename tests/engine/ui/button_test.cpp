/*
 * Checks the listener list behind a button's click. Calls wired by object and operation name reach
 * a Recorder, which writes them to a shared journal, while runtime listeners are plain functions
 * that the tests count for themselves. The tests click the button directly, without pointer input,
 * and compare the journal, the counters or the captured log. The journal outlives a single test,
 * so it has to be emptied before each click that is checked against it.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/recorder.h"
#include "tests/support/log_capture.h"
#include "ui_fixture.h"

using engine::Button;
using engine::SceneObject;
using testing_support::journal;
using testing_support::Recorder;
using ui_testing::UiFixture;

namespace {

class ButtonListeners : public UiFixture {
 protected:
  // The journal is shared by all tests in the program, so entries from an earlier one would
  // otherwise still be in it.
  ButtonListeners() { journal().clear(); }
  void click(Button& b) { b.onPointerClick({}); }

  testing_support::LogCapture captured;
  std::vector<std::string>& logged = captured.lines;
};

TEST_F(ButtonListeners, WiredCallsStayWhenRuntimeListenersAreRemoved) {
  SceneObject& hud = world.createObject("HUD");
  hud.addComponent<Recorder>().label = "hud";
  Button& b = picture("Horn", {0, 0}, {10, 10}).addComponent<Button>();
  b.onClick.addWired(hud, "Ping");
  b.onClick.addWired(hud, "Say", std::string("Horn"));
  int runtime = 0;
  // The two listeners add 1 and 10, so the total tells which of them ran: 11 for both, then 21
  // once the first is removed and only the 10 is added.
  auto first = b.onClick.addListener([&] { ++runtime; });
  b.onClick.addListener([&] { runtime += 10; });

  journal().clear();
  click(b);
  EXPECT_EQ(journal(), (std::vector<std::string>{"hud:Ping", "hud:Say Horn"}));
  EXPECT_EQ(runtime, 11);

  EXPECT_TRUE(b.onClick.removeListener(first));
  // An id that is already gone gives false and changes nothing.
  EXPECT_FALSE(b.onClick.removeListener(first));
  click(b);
  EXPECT_EQ(runtime, 21);

  b.onClick.removeAllListeners();
  journal().clear();
  click(b);
  EXPECT_EQ(runtime, 21);
  EXPECT_EQ(journal(), (std::vector<std::string>{"hud:Ping", "hud:Say Horn"}));
}

TEST_F(ButtonListeners, ACopyKeepsWiredCallsPointingIntoItselfButNotRuntimeListeners) {
  SceneObject& panel = element("Panel", {0, 0}, {100, 100});
  SceneObject& inner = world.createObject("Inner", &panel);
  inner.addComponent<Recorder>().label = "inner";
  SceneObject& outside = world.createObject("Outside");
  outside.addComponent<Recorder>().label = "outside";
  Button& b = panel.addComponent<Button>();
  b.onClick.addWired(inner, "Ping");
  b.onClick.addWired(outside, "Ping");
  int runtime = 0;
  b.onClick.addListener([&] { ++runtime; });

  SceneObject& copy = world.instantiate(panel, canvasObject);
  // The copied Recorder has the label "inner" as well, so it is renamed to tell the two apart in
  // the journal. The call wired inside the panel must follow into the copy, while the one to the
  // object outside keeps its target.
  copy.transform().child(0).object().getComponent<Recorder>()->label = "copy-inner";
  Button& cb = *copy.getComponent<Button>();
  EXPECT_EQ(cb.onClick.listenerCount(), 0u);
  journal().clear();
  click(cb);
  EXPECT_EQ(journal(), (std::vector<std::string>{"copy-inner:Ping", "outside:Ping"}));
  EXPECT_EQ(runtime, 0);
}

TEST_F(ButtonListeners, ListenersMayRemoveThemselvesAndOthersWhileAClickRuns) {
  Button& b = picture("Once", {0, 0}, {10, 10}).addComponent<Button>();
  std::vector<std::string> calls;
  // Declared first because the listener captures both by reference; they hold the real ids by the
  // time of the click.
  engine::ClickEvent::ListenerId self = 0, second = 0;
  self = b.onClick.addListener([&] {
    calls.push_back("first");
    // The listener goes on using its captures after removing itself, so the event must keep the
    // function alive until it returns. "second" is dropped from the running click, and "added"
    // waits for the next one.
    b.onClick.removeListener(self);
    b.onClick.removeListener(second);
    b.onClick.addListener([&] { calls.push_back("added"); });
  });
  second = b.onClick.addListener([&] { calls.push_back("second"); });
  click(b);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  click(b);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ButtonListeners, AWiredCallThatReachesNothingIsLogged) {
  SceneObject& target = world.createObject("Menu");
  target.addComponent<Recorder>();
  Button& b = picture("BTN_PLAY", {0, 0}, {10, 10}).addComponent<Button>();
  b.onClick.addWired(target, "NoSuchOperation");
  click(b);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("NoSuchOperation"), std::string::npos);
  EXPECT_NE(logged[0].find("BTN_PLAY"), std::string::npos);
}

}  // namespace
