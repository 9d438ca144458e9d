#pragma once
// The feature overlay's one component: the daily sign-in, the lucky wheel and stamina with its coin buttons.
// All three pay into the feature wallet "Coin", which is never mixed with the boat-buying "totalCoins".
//
// The object that carries AdMore is the feature root; it survives scene loads once created. Its direct
// children, by name: "主页" (the home bar, first child, shown and hidden by isShow), "签到" (sign-in panel),
// "抽奖" (wheel root), "体力" (stamina panel) and "金币不足" (not-enough-coins panel).
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/anim/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace engine {
class DeviceClock;
class PreferenceStore;
}  // namespace engine

namespace trawler {

class AdMore : public engine::ComponentOf<AdMore> {
 public:
  // --- scene data (defaults as the game ships them) ---------------------------------------------------
  std::array<int, 7> 签到金币{5, 10, 15, 20, 25, 30, 35};      // sign-in reward per day of the cycle
  std::array<int, 8> 抽奖金币{35, 40, 20, 5, 10, 25, 30, 15};  // wheel prize per segment
  engine::Ref<engine::SceneObject> 签到;                       // sign-in panel
  engine::Ref<engine::SceneObject> 抽奖;                       // wheel root
  std::function<void()> a;                  // the frame action, run once per frame while set (the spin step)
  static bool& onceGame(engine::World& w);  // the sign-in panel has not opened by itself yet in this process
  int defaultTiLi = 10;                     // stamina of a fresh install
  engine::Ref<engine::Text> 体力Txt;        // stamina display
  engine::Ref<engine::Text> 金币Txt;        // wallet display
  engine::Ref<engine::SceneObject> 主签到;  // the day grid, one cell per day of the cycle
  engine::Ref<engine::SceneObject> 主抽奖;  // the wheel panel
  engine::AnimationCurve curve;             // wheel speed over curTime / 8 s
  engine::Ref<engine::SceneObject> 体力;    // stamina panel
  static inline int 原生count = 0;          // declared by the game's data; no operation uses it
  int ra = 0;                               // likewise

  // --- wheel spin state -------------------------------------------------------------------------------
  bool isMoving = false;               // a spin is running (the close button clears it; the disc still turns)
  int r = -1;                          // segment drawn by the last spin
  engine::Ref<engine::Transform> roT;  // the disc of the running spin
  float curTime = 0.0f;                // seconds since the spin started
  int targetR = 0;                     // r × 45 degrees

  // The refill period and cap of stamina.
  static constexpr std::int64_t kRefillPeriodMs = 120'000;
  static constexpr int kRefillCap = 10;
  static constexpr float kRefillTimerSeconds = 120.0f;

  // --- wallet and overlay -----------------------------------------------------------------------------
  // Shows `coin` in 金币Txt; 0 means: show the stored "Coin".
  void coinTxtUpdate(int coin);
  // Shows or hides the first child of the feature root (the home bar).
  void isShow(bool isShow);

  // The three initialisations and JudgeSign return false when a scene child they need is missing: the
  // creation steps stop there (after a log line naming it) and the steps already done keep working.

  // --- daily sign-in ----------------------------------------------------------------------------------
  bool signSceneInit();
  bool JudgeSign();
  // Shows the claimed mark of the cells before the stored "WEEK"; returns "WEEK".
  int GetWeekDay();
  void setYiQianDao(engine::SceneObject& cell);
  void OnClickSingInBtn(engine::SceneObject& highlight, bool isDouble);
  void ClockOutProcessed(engine::SceneObject& highlight);

  // --- lucky wheel ------------------------------------------------------------------------------------
  bool raffleInit();
  // The segment of a draw n in 0..100 (the first row from the top whose lower bound n reaches).
  static int segmentForDraw(int n);
  void Spin();
  void SpinStep();
  void Claim(int factor);
  // Shows the wheel's claim panel; run by name 2 s after a spin stops.
  void InveteFun();

  // --- stamina ----------------------------------------------------------------------------------------
  bool tiliInit();
  void addTiLi();
  bool judgeHaveTiLi();
  void StaminaIncentive();  // "TiLi" + 5
  void StaminaPurchase();   // +1 for 10 coins
  void CoinIncentive();     // "Coin" + 10

  bool receive(std::string_view operation, const engine::Value& argument) override;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  bool wireCoinIncentives();
  engine::Routine refillTimer();

  engine::PreferenceStore* prefs() const;
  const engine::DeviceClock& deviceClock() const;
  // The `index`-th child of the day grid, or null.
  engine::SceneObject* cell(int index) const;
  void addCoin(const char* source, std::int64_t amount);  // to the overlay's own coins, reported as a reward
  void showTiLi();
  bool missing(std::string_view what) const;
};

}  // namespace trawler
