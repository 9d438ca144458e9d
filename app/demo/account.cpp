/*
 * Follows the game while it is played and sums it up as text at the end. Each call to watch copies
 * the current figures from the game's managers into a report for the level, until a win or loss
 * panel shows and fixes the outcome. From then on only the purse is still updated. print changes
 * nothing: it turns the report, the scenes passed, the steps taken and any reason for stopping
 * early into sentences.
 */
#include "app/demo/account.h"

#include <map>

#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"
#include "game/level/shark_catch_net.h"

namespace trawler::app {

namespace {

bool shown(const engine::Ref<engine::SceneObject>& panel) {
  return panel && panel->activeInHierarchy();
}

// Seconds are padded to two digits, so 125 becomes "2:05".
std::string clock(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

// Exact names are looked up before the "Level" prefix is tried; otherwise "LevelSelection" would
// come out as "Level Selection". "Level3" becomes "Level 3", while a bare "Level" or an unknown
// scene is returned as it is.
std::string DemoAccount::screenName(const std::string& scene) {
  static const std::map<std::string, std::string> names = {
      {"Start", "the start screen"},     {"Policy", "the privacy notice"},
      {"Menu", "the main menu"},         {"1", "the main menu"},
      {"Upgrade", "the boat selection"}, {"LevelSelection", "the level selection"},
      {"Home", "the home screen"},       {"Loading", "the loading screen"}};
  if (auto it = names.find(scene); it != names.end()) return it->second;
  if (scene.rfind("Level", 0) == 0 && scene.size() > 5) return "Level " + scene.substr(5);
  return scene;
}

void DemoAccount::watch(engine::World& world) {
  // Read before the checks below can return, so the purse is kept up to date outside levels and
  // after a level has ended.
  if (GameManager* gm = GameManager::Instance(world)) purse_ = gm->totalCoins;
  LevelManager* manager = LevelManager::instance(world).get();
  if (!manager) return;
  const std::string& scene = world.activeScene().name;
  // A report is begun when there is none yet or the scene's name differs from the last one.
  if (!level_ || level_->scene != scene) level_ = LevelReport{.scene = scene};
  LevelReport& r = *level_;
  // Once the outcome is known the report is frozen, so the clock and the catch stay as they were
  // when the panel was first seen.
  if (r.end != LevelReport::End::Running) return;

  r.quotaKg = manager->TargetFishCollection;
  r.secondsLeft = manager->min * 60 + manager->sec;
  if (Fishing_Operation* fishing = Fishing_Operation::instance(world).get()) {
    // A haul is counted by the total going up between two calls, so the comparison must come
    // before the new total is stored. Totals of 0, 40, 40 and 90 kg make two hauls; two rises
    // between calls would count as one.
    if (fishing->TotalFishCollection > r.fishKg) ++r.hauls;
    r.fishKg = fishing->TotalFishCollection;
  }
  if (SharkCatchNet* net = SharkCatchNet::instance(world).get()) r.sharks = net->BigFishCount;
  if (InGameUI* ui = InGameUI::instance(world).get()) {
    // The panels are the level's verdict; a failure with time on the clock was a collision.
    if (shown(ui->LC_PopUp))
      r.end = LevelReport::End::Won;
    else if (shown(ui->LF_PopUp))
      r.end = manager->temp_time > 0 ? LevelReport::End::Crashed : LevelReport::End::TimeUp;
    // Runs once per report, in the call that finds the verdict, because later calls return at the
    // check above.
    if (r.end != LevelReport::End::Running) r.coinsEarned = ui->CollectedCoinsINLEVEL;
  }
}

void DemoAccount::print(std::FILE* out, double gameSeconds, double wallSeconds) const {
  std::fprintf(out,
               "Trawler demo: the autopilot plays the game as a new player meets it, without a window.\n");
  // The loading screen sits between most screens; the tour names the screens a player chooses on.
  std::string screens, last;
  for (const std::string& s : scenes_) {
    const std::string name = screenName(s);
    // A skipped loading screen leaves `last` alone, so "Menu", "Loading", "1" still prints the
    // main menu once. A screen returned to after a different one is named again.
    if (s == "Loading" || name == last) continue;  // the menu's second name is the same screen
    screens += (screens.empty() ? "" : " -> ") + name;
    last = name;
  }
  std::fprintf(out, "  Screens passed: %s.\n", screens.c_str());
  if (!steps_.empty()) {
    std::string steps;
    for (const std::string& s : steps_) steps += (steps.empty() ? "" : ", ") + s;
    std::fprintf(out, "  On the way it %s.\n", steps.c_str());
  }
  // Without a report, as when no level was ever reached, the whole level part is left out.
  if (level_) {
    const LevelReport& r = *level_;
    const std::string name = screenName(r.scene);
    std::fprintf(out,
                 "  %s: %d kg of fish hauled aboard in %d haul%s (the quota: %d kg); %d shark%s netted.\n",
                 name.c_str(), r.fishKg, r.hauls, r.hauls == 1 ? "" : "s", r.quotaKg, r.sharks,
                 r.sharks == 1 ? "" : "s");
    switch (r.end) {
      case LevelReport::End::Won:
        std::fprintf(out, "  Won: the boat stopped in the dock with %s left on the clock.\n",
                     clock(r.secondsLeft).c_str());
        break;
      case LevelReport::End::Crashed:
        std::fprintf(out, "  Lost: the boat hit an obstacle with %s left on the clock.\n",
                     clock(r.secondsLeft).c_str());
        break;
      case LevelReport::End::TimeUp:
        std::fprintf(out, "  Lost: the clock ran out before the boat was back in the dock.\n");
        break;
      case LevelReport::End::Running:
        std::fprintf(out, "  The demo stopped with the level still running, %s left on the clock.\n",
                     clock(r.secondsLeft).c_str());
        break;
    }
    // The coins are read only with the verdict, so for a level still running there is no figure to
    // print.
    if (r.end != LevelReport::End::Running)
      std::fprintf(out, "  Coins: %d earned in the level, %d in the purse.\n", r.coinsEarned, purse_);
  }
  if (!stopped_.empty()) std::fprintf(out, "  The tour stopped early: %s.\n", stopped_.c_str());
  std::fprintf(out, "  %.0f s of play in %.1f s. With a display, `trawler` opens the game in a window.\n",
               gameSeconds, wallSeconds);
}

}  // namespace trawler::app
