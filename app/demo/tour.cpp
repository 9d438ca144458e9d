#include "app/demo/tour.h"

#include <functional>

#include "engine/core/world.h"

namespace trawler::app {

namespace {

// Game seconds the tour waits at most for a screen or a button before it gives up.
constexpr double kPatience = 12.0;
// A button that has just shown may still be sliding in; the tour lets it settle, as a person's eye would.
constexpr double kSettle = 0.5;
// The level's panel stays in view this long after the end, so its payout is in place when told.
constexpr double kAfterTheEnd = 2.0;
// The longest level lasts less than this; a level still running then is told as such.
constexpr double kLevelLimit = 300.0;

class Tour {
 public:
  Tour(EngineTarget& target, engine::World& world, DemoAccount& account)
      : target_(target), world_(world), account_(account) {}

  // Runs frames until `done` holds; false when `seconds` passed first or the run's frame limit came.
  bool until(const std::function<bool()>& done, double seconds) {
    const long frames = static_cast<long>(seconds / target_.frameSeconds());
    for (long i = 0; i < frames; ++i) {
      if (done()) return true;
      if (target_.finished()) return false;
      frame();
    }
    return done();
  }
  void wait(double seconds) {
    until([] { return false; }, seconds);
  }
  bool inScene(const std::string& name, double seconds = kPatience) {
    return until([&] { return world_.activeScene().name == name; }, seconds);
  }
  bool shows(const std::string& button, double seconds = kPatience) {
    return until([&] { return target_.uiCentre(button).has_value(); }, seconds);
  }
  // Waits for the button, lets it settle and taps it.
  bool tap(const std::string& button) {
    if (!shows(button)) return false;
    wait(kSettle);
    std::optional<glm::vec2> at = target_.uiCentre(button);
    if (!at) return false;
    target_.pointer("down", *at);
    frame();
    target_.pointer("up", *at);
    frame();
    return true;
  }
  void frame() {
    target_.runFrame();
    account_.watch(world_);
  }

 private:
  EngineTarget& target_;
  engine::World& world_;
  DemoAccount& account_;
};

}  // namespace

std::string playTour(EngineTarget& target, engine::World& world, DemoAccount& account) {
  Tour tour(target, world, account);
  // A run's frame limit (--frames) may end the tour anywhere; that is no fault of the game.
  auto fault = [&](const std::string& why) { return target.finished() ? std::string() : why; };
  if (!tour.tap("Agree")) return fault("the privacy notice's agree button did not show");
  account.did("agreed to the privacy notice");
  if (!tour.inScene("Upgrade")) return fault("the main menu did not go on to the boat selection");
  // The daily sign-in greets the first menu of a run, over the boat selection.
  if (tour.shows("关闭签到", 3.0)) {
    if (!tour.tap("关闭签到")) return fault("the daily sign-in did not close");
    account.did("closed the daily sign-in");
  }
  if (!tour.tap("BTN_PLAY")) return fault("the boat selection's play button did not show");
  if (!tour.inScene("LevelSelection")) return fault("the level selection did not open");
  account.did("took the boat a new player owns");
  if (!tour.tap("LevelButton1")) return fault("the first level's button did not show");
  if (!tour.inScene("Level1")) return fault("the first level did not open");
  account.did("chose Level 1");
  if (std::string why = target.autopilot(true); !why.empty())
    return fault("the autopilot did not start: " + why);
  account.did("handed the wheel and the throttle to the autopilot");
  if (!tour.until([&] { return account.levelOver(); }, kLevelLimit)) return {};
  tour.wait(kAfterTheEnd);
  return {};
}

}  // namespace trawler::app
