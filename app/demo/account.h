#pragma once
// What the headless demo tells a newcomer at its end: the screens it passed, and how the level went (the fish
// hauled against the quota, the sharks netted, how it ended, the coins and the time left). It reads the
// level's components after every frame, while they are there, so a level that has ended is still told.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace trawler::app {

struct LevelReport {
  enum class End { Running, Won, Crashed, TimeUp };
  std::string scene;  // "Level1"
  int quotaKg = 0;
  int fishKg = 0;
  int hauls = 0;  // catches booked
  int sharks = 0;
  End end = End::Running;
  int secondsLeft = 0;
  int coinsEarned = 0;  // the result panel's payout
};

class DemoAccount {
 public:
  void sceneLoaded(const std::string& name) { scenes_.push_back(name); }
  // Reads the running level, if any; call after every frame.
  void watch(engine::World& world);
  const std::optional<LevelReport>& level() const { return level_; }
  bool levelOver() const { return level_ && level_->end != LevelReport::End::Running; }

  // A step the tour took, as a player would tell it ("agreed to the privacy notice").
  void did(std::string step) { steps_.push_back(std::move(step)); }
  // Why the tour stopped early, told in the account.
  void stopped(std::string why) { stopped_ = std::move(why); }

  void print(std::FILE* out, double gameSeconds, double wallSeconds) const;

  // "the main menu", "Level 3": a screen as a player names it.
  static std::string screenName(const std::string& scene);

 private:
  std::vector<std::string> scenes_;
  std::vector<std::string> steps_;
  std::optional<LevelReport> level_;
  std::string stopped_;
  int purse_ = 0;  // the game manager's coin balance, as last read
};

}  // namespace trawler::app
