#pragma once
// Every key the game keeps in the preference store, each named once. Two more key names live in
// GlobalVariables, as the game's design keeps them there: sTotalUnlockedLevels and isSubscribed.
#include <string_view>

namespace trawler::keys {

inline constexpr std::string_view PlayerPref = "PlayerPref";  // first-run marker; -1 once seeded
inline constexpr std::string_view TutorialComplete = "TutorialComplete";
inline constexpr std::string_view totalCoins = "totalCoins";  // the coin balance
inline constexpr std::string_view bestDistance = "bestDistance";
inline constexpr std::string_view TRAINS = "TRAINS";  // boat ownership record
inline constexpr std::string_view RateDone = "RateDone";
inline constexpr std::string_view ShareDone = "ShareDone";
inline constexpr std::string_view PageCount = "PageCount";
inline constexpr std::string_view videoCount = "videoCount";
inline constexpr std::string_view Total_Cash = "Total_Cash";
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view Coin = "Coin";  // the feature wallet, never totalCoins
inline constexpr std::string_view DAY = "DAY";
inline constexpr std::string_view WEEK = "WEEK";
inline constexpr std::string_view TiLi = "TiLi";
inline constexpr std::string_view TiLiFirst = "TiLiFirst";
inline constexpr std::string_view beforeTime = "beforeTime";

}  // namespace trawler::keys
