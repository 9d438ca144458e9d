// The window against a real X server: a private Xvfb started for this test, so it runs the same on a
// desktop, in CI and on a machine without a display.
#include "engine/platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/private_display.h"

namespace {

// A global environment points DISPLAY at the private server before the first test runs, and the
// tests open their windows there. Key and quit events go through SDL's process-wide queue: a test
// pushes one, then pumpEvents hands it to the registered handlers and lets the window react.
// DISPLAY and the screen saver setting belong to the whole process, so a test that changes one
// puts it back for those that follow.
class PrivateDisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    display_ = std::make_unique<testing_support::PrivateDisplay>(1280, 720);
    // A fatal failure leaves SetUp here, so DISPLAY never names a server that did not start.
    ASSERT_TRUE(display_->started()) << display_->problem();
    // The 1 overwrites an existing DISPLAY; otherwise a desktop run would open its windows in the
    // user's session.
    setenv("DISPLAY", display_->name().c_str(), 1);
  }
  void TearDown() override { display_.reset(); }

 private:
  std::unique_ptr<testing_support::PrivateDisplay> display_;
};

// Registered during static initialisation, before RUN_ALL_TESTS; GoogleTest takes ownership and
// deletes the environment.
const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new PrivateDisplayEnvironment);

SDL_Event key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}

TEST(Window, OpensAtItsSizeWithACoreContext) {
  std::string why;
  auto w = engine::Window::open({}, &why);
  ASSERT_TRUE(w) << why;
  EXPECT_EQ(w->windowSize(), glm::ivec2(1280, 720));
  EXPECT_EQ(w->drawableSize(), glm::ivec2(1280, 720));
  EXPECT_FALSE(w->suspended());
  // Hidden counts as away: the frame loop waits and game time stands still.
  SDL_HideWindow(w->sdlWindow());
  EXPECT_TRUE(w->suspended());
  SDL_ShowWindow(w->sdlWindow());
  EXPECT_FALSE(w->suspended());
  EXPECT_NE(w->glRendererName(), "unknown");
  EXPECT_FALSE(w->closeRequested());
}

TEST(Window, HandsEveryEventToItsHandlersAndKeepsItsOwn) {
  auto w = engine::Window::open({}, nullptr);
  ASSERT_TRUE(w);
  std::vector<std::string> seen;
  // The pump may also deliver window events from the X server, so both handlers record key presses
  // only.
  int first = w->addEventHandler([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) seen.push_back("first " + std::string(SDL_GetKeyName(e.key.keysym.sym)));
  });
  w->addEventHandler([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) seen.push_back("second " + std::string(SDL_GetKeyName(e.key.keysym.sym)));
  });
  SDL_Event a = key(SDLK_a);
  SDL_PushEvent(&a);
  w->pumpEvents();
  EXPECT_EQ(seen, (std::vector<std::string>{"first A", "second A"}));

  w->removeEventHandler(first);
  seen.clear();
  SDL_Event f11 = key(SDLK_F11);
  SDL_PushEvent(&f11);
  w->pumpEvents();
  EXPECT_EQ(seen, (std::vector<std::string>{"second F11"}));  // F11 is seen by handlers too
  EXPECT_TRUE(w->fullscreen());
  // SDL_PushEvent copies the event, so the same variable can be queued again.
  SDL_PushEvent(&f11);
  w->pumpEvents();
  EXPECT_FALSE(w->fullscreen());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  w->pumpEvents();
  EXPECT_TRUE(w->closeRequested());
}

TEST(Window, KeepsTheScreenAwakeOnlyWhileAsked) {
  auto w = engine::Window::open({}, nullptr);
  ASSERT_TRUE(w);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  w->keepAwake(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  w->keepAwake(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST(Window, WithoutADisplayItSaysSo) {
  // Copied into a string because unsetenv may invalidate the pointer getenv returned.
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  std::string why;
  EXPECT_FALSE(engine::Window::displayAvailable(&why));
  EXPECT_NE(why.find("no display"), std::string::npos);
  EXPECT_FALSE(engine::Window::open({}, &why));
  setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_TRUE(engine::Window::displayAvailable(&why)) << why;
}

}  // namespace
