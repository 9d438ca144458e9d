#pragma once
// Process-wide values: the choices carried from one scene to the next, the follow camera's view, a few flags and
// the names of two preference keys. Initialised before first use and never reset.
#include <cstdint>
#include <string>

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

enum class e_INSTRUCTION_TRIGGER : std::int32_t {
  SpeedTrigger = 0,
  ChangeDirectionLeft_Trigger = 1,
  ChangeDirectionRight_Trigger = 2,
  HornTrigger = 3,
  StationStopTrigger = 4,
  AITrainSignalTrigger = 5,
  NoTrigger = 6,
};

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

struct GlobalVariables {
  GlobalVariables() = delete;

  // Read by the game.
  static inline std::string sSceneToBeLoaded = "GameUI";
  static inline std::string sTotalUnlockedLevels = "UnloackedLevelsCount";  // a preference key's name
  static inline int iCurrentLevel = 1;
  static inline int iTotalLevels = 11;
  static inline int iTotalTrainsAvalaiable = 8;
  static inline int i_CurrentTrainSelected = 0;
  static inline bool isBackNavigation = true;
  static inline e_CAMERA_MODE mCameraMode = e_CAMERA_MODE::FreeHandView;
  static inline std::string isSubscribed = "isSubscribed";  // a preference key's name

  // Set but never read; they document the stored state and cost nothing.
  static inline eGAME_STATE mGameState = eGAME_STATE::InitialDelay;
  static inline eCURRENT_SCENE mCurrentScene = eCURRENT_SCENE::GamePlay;
  static inline int iMenuEnableIndex = 0;
  static inline e_INSTRUCTION_TRIGGER mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
  static inline e_INSTRUCTION_STATE mInsState = e_INSTRUCTION_STATE::NoInstruction;
  static inline e_INSTRUCTION_STATE mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
  static inline std::string sSoundsString = "CheckForSounds";
  static inline int iVisibleLayer = 0;
  static inline int iInvisibleLayer = 31;
  static inline int iNextLevelToUnlock = 0;
  static inline std::string sTotalTrainsUnlocked = "UnlockedTrainCount";
  static inline std::string sTrainsUnlockedString = "UnlockedTrainString";
  static inline int i_CurrentTrainOppSelected = 1;
  static inline bool isEndlessMode = false;
  static inline std::string sTotalCoinsAvaliable = "CoinsAvalaibleInGame";
  static inline std::string sTotalScoreInGame = "GameScoreforLeaderboard";
  static inline std::string sTotalStarsGained = "TotalStarsGainedInAllLevels";
  static inline std::string sStarsGainedInEachLevel = "StarsGainedInEachLevel";
  static inline std::string _sRatingString = "DoneWithRating";
  static inline std::string _sRatingCancel = "CanclRatingForCurrentGame";

  // Unlock thresholds and coin packs; nothing reads them.
  static constexpr int iRequiredCoinsForLevel6 = 10000, iRequiredStarsForLevel6 = 0;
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
