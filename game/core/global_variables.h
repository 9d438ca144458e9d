/*
 * Holds the values that must outlive a single scene, as one struct of plain fields with defaults,
 * beside the enums those fields use. GameSession contains the struct by value, so everything that
 * goes through `of` with the same world reads and writes one instance. A field therefore keeps its
 * last value across scene changes until something writes it again. The static constants belong to
 * the type and need no world.
 */
#pragma once
// Process-wide values: the choices carried from one scene to the next, the follow camera's view, a few flags
// and the names of two preference keys. Initialised on first use and never reset.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
// A forward declaration is enough for the reference parameter of `of` and avoids including the
// engine's world header here.
class World;
}

namespace trawler {

enum class e_CAMERA_MODE : std::int32_t {
  InitialView = 0,
  FreeDoorView = 1,
  FreeHandView = 2,
  DriverView = 3,
  StationView = 4,
  CrashView = 5,
  LevelCompleteView = 6,
  BridgeView_1 = 7,
  TrainFullView = 8,
  FrontView = 9,
  OnPlaceView = 10,
};

// Numbered independently of GAME_STATE in game_states.h: LevelComplete is 5 here while
// LEVEL_COMPLETE is 9 there, so a number must not be carried from one enum to the other.
enum class eGAME_STATE : std::int32_t {
  InitialDelay = 0,
  StartStation = 1,
  MiddleStation = 2,
  LastStation = 3,
  GamePlay = 4,
  LevelComplete = 5,
  LevelFailed = 6,
  Pause = 7,
  Station = 8,
  Crash = 9,
  Instruction = 10,
  ExitPopUp = 11,
  Share = 12,
  Rate = 13,
  None = 14,
};

enum class eCURRENT_SCENE : std::int32_t { Menu = 0, TrainSelection = 1, LevelSelection = 2, GamePlay = 3 };

// NoTrigger is 6, so a zeroed value means SpeedTrigger; "no trigger" has to be set explicitly.
enum class e_INSTRUCTION_TRIGGER : std::int32_t {
  SpeedTrigger = 0,
  ChangeDirectionLeft_Trigger = 1,
  ChangeDirectionRight_Trigger = 2,
  HornTrigger = 3,
  StationStopTrigger = 4,
  AITrainSignalTrigger = 5,
  NoTrigger = 6,
};

// Unlike in e_INSTRUCTION_TRIGGER, the empty choice is 0 here. The two enums cannot be cast into
// each other: a left change of direction is 1 there and 7 here.
enum class e_INSTRUCTION_STATE : std::int32_t {
  NoInstruction = 0,
  Accelration = 1,
  Break = 2,
  CameraButton = 3,
  CameraFreeHandMode = 4,
  CameraDriverMode = 5,
  Horn = 6,
  ChangeDirection_Left = 7,
  ChangeDirection_Right = 8,
  Speed = 9,
  XpPoints = 10,
  TimeForLevels = 11,
  SpeedLimit = 12,
  ChangeDirection = 13,
  Signals = 14,
  Reverse = 15,
};

// Lives in the run's game session (game/core/game_session.h): GlobalVariables::of(world()) reaches it.
struct GlobalVariables {
  // Defined in game_session.cpp, since game_session.h includes this header and needs the complete
  // struct.
  static GlobalVariables& of(engine::World& world);

  // Never written: constants of the game, and the names of two preference keys.
  static constexpr std::string_view sTotalUnlockedLevels = "UnloackedLevelsCount";
  static constexpr std::string_view isSubscribed = "isSubscribed";
  static constexpr int iTotalLevels = 11;
  static constexpr int iTotalTrainsAvalaiable = 8;

  // Read by the game.
  std::string sSceneToBeLoaded = "GameUI";
  int iCurrentLevel = 1;
  int i_CurrentTrainSelected = 0;
  bool isBackNavigation = true;
  // Starts at FreeHandView (2), not at the enum's zero value, InitialView.
  e_CAMERA_MODE mCameraMode = e_CAMERA_MODE::FreeHandView;

  // Set but never read; they document the stored state and cost nothing.
  eGAME_STATE mGameState = eGAME_STATE::InitialDelay;
  eCURRENT_SCENE mCurrentScene = eCURRENT_SCENE::GamePlay;
  int iMenuEnableIndex = 0;
  e_INSTRUCTION_TRIGGER mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
  e_INSTRUCTION_STATE mInsState = e_INSTRUCTION_STATE::NoInstruction;
  e_INSTRUCTION_STATE mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
  std::string sSoundsString = "CheckForSounds";
  int iVisibleLayer = 0;
  int iInvisibleLayer = 31;
  int iNextLevelToUnlock = 0;
  std::string sTotalTrainsUnlocked = "UnlockedTrainCount";
  std::string sTrainsUnlockedString = "UnlockedTrainString";
  int i_CurrentTrainOppSelected = 1;
  bool isEndlessMode = false;
  std::string sTotalCoinsAvaliable = "CoinsAvalaibleInGame";
  std::string sTotalScoreInGame = "GameScoreforLeaderboard";
  std::string sTotalStarsGained = "TotalStarsGainedInAllLevels";
  std::string sStarsGainedInEachLevel = "StarsGainedInEachLevel";
  std::string _sRatingString = "DoneWithRating";
  std::string _sRatingCancel = "CanclRatingForCurrentGame";

  // Unlock thresholds and coin packs; nothing reads them.
  static constexpr int iRequiredCoinsForLevel6 = 10000, iRequiredStarsForLevel6 = 0;
  // Thresholds step by five levels and both numbers rise each time: level 11 pairs 25000 coins
  // with 23 stars, level 16 pairs 50000 with 33.
  static constexpr int iRequiredCoinsForLevel11 = 25000, iRequiredStarsForLevel11 = 23;
  static constexpr int iRequiredCoinsForLevel16 = 50000, iRequiredStarsForLevel16 = 33;
  static constexpr int iRequiredCoinsForLevel21 = 100000, iRequiredStarsForLevel21 = 42;
  static constexpr int iRequiredCoinsForLevel26 = 150000, iRequiredStarsForLevel26 = 52;
  static constexpr int iRequiredCoinsForLevel31 = 200000, iRequiredStarsForLevel31 = 65;
  static constexpr int iRequiredCoinsForLevel36 = 250000, iRequiredStarsForLevel36 = 73;
  static constexpr int iRequiredCoinsForLevel41 = 300000, iRequiredStarsForLevel41 = 82;
  static constexpr int iRequiredCoinsForLevel46 = 350000, iRequiredStarsForLevel46 = 92;
  static constexpr int iCoinsForMiniPack = 20000;
  static constexpr int iCoinsForBoosterPack = 45000;
  static constexpr int iCoinsForSuperPack = 100000;
  static constexpr int iCoinsForProPack = 210000;
  static constexpr int iCoinsForMegaPack = 325000;
  static constexpr int iCoinsForUltraPack = 500000;
};

}  // namespace trawler
