// Saving, quitting and loading change nothing. For random states of the store and random play on them, a run
// that quits and starts again (a new engine over the same file) between moves, and once more at the end,
// shows the same game state as a run that plays the same moves in one process: the same stored values, and
// the same coins, boats, sign-in days and stamina on the screens that show them.
//
// TRAWLER_SAVE_LOAD_RUNS sets the number of random states (default 12); a failure names its seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "game/core/pref_keys.h"
#include "game/host/ad_more.h"
#include "game/host/feature_lookup.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"
#include "game/menus/player_selection_handler.h"
#include "game/menus/watch_ad_manager.h"
#include "tests/game/core/stored_values_world.h"

namespace fs = std::filesystem;

namespace trawler::test {
namespace {

// One move of play, chosen at random; each starts from its own scene, as a player reaching it would.
enum class Move {
  Buy,
  Video,
  Share,
  Channel,
  UnlockVideo,
  SignIn,
  StaminaVideo,
  StaminaBuy,
  CoinButton,
  Level
};
constexpr int kMoves = 10;

struct Step {
  Move move;
  int a = 0;  // boat, level or day choice
  int b = 0;  // catch, double claim
};

class SaveQuitLoad : public StoredValuesWorld {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("trawler-save-load-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A state the game could have written: any balance, any boats (boat 0 always), any point of the cycles.
  static void randomState(engine::PreferenceStore& p, std::mt19937& rng) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    p.setInt(keys::PlayerPref, -1);
    p.setInt(keys::TutorialComplete, 0);
    p.setInt(keys::totalCoins, pick(0, 60000));
    p.setInt(keys::bestDistance, 0);
    std::string record = "1";
    for (int i = 1; i < 8; ++i) record += pick(0, 3) == 0 ? "#1" : "#0";
    p.setString(keys::TRAINS, record);
    p.setInt(GlobalVariables::sTotalUnlockedLevels, pick(1, 11));
    if (pick(0, 1)) {
      p.setInt(keys::RateDone, 0);
      p.setInt(keys::ShareDone, pick(0, 1));
      p.setInt(keys::PageCount, pick(0, 50));
    }
    p.setInt(keys::videoCount, pick(0, 4));
    p.setInt(keys::Coin, pick(0, 300));
    p.setInt(keys::DAY, pick(1, 31));
    p.setInt(keys::WEEK, pick(0, 7));
    p.setInt(keys::TiLiFirst, 1);
    p.setInt(keys::TiLi, pick(0, 20));
    p.setString(keys::beforeTime, std::to_string(kMorningMs - pick(0, 3'600'000)));
  }

  static std::vector<Step> randomPlay(std::mt19937& rng) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Step> steps(static_cast<std::size_t>(pick(4, 8)));
    for (Step& s : steps) s = {static_cast<Move>(pick(0, kMoves - 1)), pick(0, 10), pick(0, 5)};
    return steps;
  }

  void play(const Step& s) {
    switch (s.move) {
      case Move::Buy:
      case Move::Video:
      case Move::Share:
      case Move::Channel: {
        start("Upgrade");
        frames(2);
        PlayerSelectionHandler& screen = *PlayerSelectionHandler::Instance(world());
        GlobalVariables::of(world()).i_CurrentTrainSelected = 2 + s.a % 6;
        screen.ResetData();
        if (s.move == Move::Buy) screen.OnClickComplete("BTN_BUY");
        if (s.move == Move::Share) screen.OnClickComplete("ShareFB");
        if (s.move == Move::Channel) screen.goToYouTubeChannel();
        if (s.move == Move::Video) {
          screen.OnClickComplete("RewardWatch");
          engine().host().deliver("ADSS", "RVCallBack", "");
        }
        break;
      }
      case Move::UnlockVideo:
        start("Upgrade");
        frames(2);
        WatchAdManager::HandleShowResult(world());
        break;
      case Move::SignIn:
      case Move::StaminaVideo:
      case Move::StaminaBuy:
      case Move::CoinButton: {
        start("Menu");
        frames(2);
        AdMore& f = features();
        if (s.move == Move::SignIn) {
          for (int d = 0; d < 7; ++d)
            if (engine::SceneObject* h = highlight(d); h && h->activeSelf())
              f.OnClickSingInBtn(*h, s.b % 2 == 1);
        }
        if (s.move == Move::StaminaVideo) f.StaminaIncentive();
        if (s.move == Move::StaminaBuy) f.StaminaPurchase();
        if (s.move == Move::CoinButton) f.CoinIncentive();
        break;
      }
      case Move::Level: {
        start("Level" + std::to_string(1 + s.a));
        frames(3);
        Fishing_Operation::instance(world())->TotalFishCollection = s.b;
        GlobalVariables::of(world()).iCurrentLevel = 1 + s.a;
        InGameUI::instance(world())->OnLevelComplete();
        break;
      }
    }
    frames(2);
  }

  // Every key the game keeps, with its type as the store reads it, and then what the screens show.
  std::string gameState() {
    std::ostringstream out;
    const std::vector<std::string> keys_ = {
        std::string(keys::PlayerPref), std::string(keys::TutorialComplete),
        std::string(keys::totalCoins), std::string(keys::bestDistance),
        std::string(keys::TRAINS),     std::string(GlobalVariables::sTotalUnlockedLevels),
        std::string(keys::RateDone),   std::string(keys::ShareDone),
        std::string(keys::PageCount),  std::string(GlobalVariables::isSubscribed),
        std::string(keys::videoCount), std::string(keys::Total_Cash),
        std::string(keys::Coin),       std::string(keys::DAY),
        std::string(keys::WEEK),       std::string(keys::TiLi),
        std::string(keys::TiLiFirst),  std::string(keys::beforeTime)};
    for (const std::string& k : keys_) {
      out << k << '=';
      if (!prefs().hasKey(k))
        out << "absent";
      else
        out << prefs().getInt(k) << '/' << prefs().getString(k, "<int>");
      out << '\n';
    }

    start("Upgrade");
    frames(2);
    GameManager& g = *GameManager::Instance(world());
    out << "manager " << g.totalCoins << ' ' << GameManager::BuildRecord(g.TRAINS) << '\n';
    for (int s = 0; s < 8; ++s) {
      GlobalVariables::of(world()).i_CurrentTrainSelected = s;
      PlayerSelectionHandler::Instance(world())->ResetData();
      frames(8);
      out << "boat " << s << (shown("BTN_PLAY") ? " play" : "") << (shown("BTN_BUY") ? " buy" : "")
          << (shown("TEX_LOCK") ? " locked" : "") << (shown("VideoAdButton") ? " videos" : "") << '\n';
    }
    out << "coins " << text("_totalCoins") << '\n';

    start("Menu");
    frames(2);
    for (int d = 0; d < 7; ++d) {
      engine::SceneObject* cell = feature::childAt(features().主签到.get(), static_cast<std::size_t>(d));
      engine::SceneObject* claimed = feature::childPath(cell, {"ylq"});
      out << "day " << d << (highlight(d) && highlight(d)->activeSelf() ? " offered" : "")
          << (claimed && claimed->activeSelf() ? " claimed" : "") << '\n';
    }
    out << "stamina " << label(features().体力Txt) << " wallet " << label(features().金币Txt) << '\n';
    return out.str();
  }

  AdMore& features() { return *world().findComponents<AdMore>().back(); }
  engine::SceneObject* highlight(int day) {
    engine::SceneObject* cell = feature::childAt(features().主签到.get(), static_cast<std::size_t>(day));
    return feature::childPath(cell, {"guang"});
  }
  std::string text(const std::string& name) {
    engine::SceneObject* o = world().findAny(name);
    engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  static std::string label(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }

  // A new process on `file`: everything that lives for a process starts again.
  void restart(const fs::path& file) { open(&file); }

  fs::path dir;
};

int runsWanted() {
  const char* v = std::getenv("TRAWLER_SAVE_LOAD_RUNS");
  return v ? std::max(1, std::atoi(v)) : 12;
}

TEST_F(SaveQuitLoad, QuittingAndStartingAgainChangesNothing) {
  const int runs = runsWanted();
  int restarts = 0, moves = 0;
  for (int seed = 1; seed <= runs; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const fs::path once = dir / ("once-" + std::to_string(seed) + ".sqlite3");
    const fs::path again = dir / ("again-" + std::to_string(seed) + ".sqlite3");
    const std::vector<Step> steps = randomPlay(rng);
    // Both files start from the same random state.
    for (const fs::path& file : {once, again}) {
      restart(file);
      std::mt19937 state(static_cast<std::mt19937::result_type>(seed) * 7919u);
      randomState(prefs(), state);
    }
    std::vector<bool> quitAfter;
    for (std::size_t i = 0; i < steps.size(); ++i) quitAfter.push_back(rng() % 2 == 0);

    // One process for the whole play.
    restart(once);
    for (const Step& s : steps) play(s);
    const std::string continuous = gameState();

    // The same play, quitting and starting again between moves, and before looking.
    restart(again);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      play(steps[i]);
      if (quitAfter[i]) {
        restart(again);
        ++restarts;
      }
    }
    restart(again);
    ++restarts;
    const std::string reloaded = gameState();
    moves += static_cast<int>(steps.size());

    EXPECT_EQ(continuous, reloaded);
  }
  std::printf("[ figures  ] %d random states, %d moves, %d quits and restarts\n", runs, moves, restarts);
}

}  // namespace
}  // namespace trawler::test
