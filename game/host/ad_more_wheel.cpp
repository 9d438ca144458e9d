// The lucky wheel: the prize is drawn at the press, the disc spins under the speed curve for at least 8 s
// and stops in the drawn segment's window, and 2 s later the claim panel pays it (or twice it).
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/core/my_helper.h"
#include "game/host/ad_more.h"
#include "game/host/feature_lookup.h"

namespace trawler {
namespace {

constexpr float kSegmentDegrees = 45.0f;
constexpr float kStopWindowDegrees = 22.5f;
constexpr float kMinimumSpinSeconds = 8.0f;
constexpr float kClaimDelaySeconds = 2.0f;

}  // namespace

bool AdMore::raffleInit() {
  isMoving = false;
  r = -1;
  if (!抽奖) return missing("抽奖");
  主抽奖 = feature::childPath(抽奖.get(), {"主抽奖"});
  if (!主抽奖) return missing("抽奖/主抽奖");
  engine::Button* close = feature::buttonOf(feature::childPath(主抽奖.get(), {"关闭"}));
  engine::Button* spin = feature::buttonOf(feature::childPath(主抽奖.get(), {"领取"}));
  if (!close || !spin) return missing("主抽奖/关闭, 领取");
  engine::SceneObject* claim = feature::childPath(抽奖.get(), {"领取"});
  engine::Button* doubleButton = feature::buttonOf(feature::childPath(claim, {"双倍领取"}));
  engine::Button* singleButton = feature::buttonOf(feature::childPath(claim, {"单倍领取"}));
  if (!doubleButton || !singleButton) return missing("抽奖/领取/双倍领取, 单倍领取");

  engine::Ref<AdMore> self(this);
  // Closing only marks the wheel idle: a running spin keeps turning and still offers its claim.
  close->onClick.addListener([self] {
    if (self) self->isMoving = false;
  });
  spin->onClick.addListener([self] {
    if (self) self->Spin();
  });
  doubleButton->onClick.addListener([self] {
    if (self) self->Claim(2);
  });
  singleButton->onClick.addListener([self] {
    if (self) self->Claim(1);
  });
  return true;
}

int AdMore::segmentForDraw(int n) {
  if (n >= 96) return 1;
  if (n >= 86) return 0;
  if (n >= 76) return 6;
  if (n >= 66) return 5;
  if (n >= 56) return 2;
  if (n >= 11) return 7;
  if (n >= 4) return 4;
  return 3;
}

void AdMore::Spin() {
  if (isMoving) return;
  engine::Transform* disc = nullptr;
  if (engine::SceneObject* o = feature::childPath(主抽奖.get(), {"wheelVideo"})) disc = &o->transform();
  if (!disc) {
    missing("主抽奖/wheelVideo");
    return;
  }
  isMoving = true;

  const int n = engine::Random::range(0, 101);
  engine::log("随机到 " + std::to_string(n));
  r = segmentForDraw(n);
  roT = disc;
  curTime = 0.0f;
  targetR = r * static_cast<int>(kSegmentDegrees);

  const int prize = 抽奖金币[static_cast<std::size_t>(r)];
  engine::log(std::to_string(prize) + "抽奖金币，目标值" + std::to_string(targetR));
  if (抽奖)
    if (engine::Text* label = MyHelper::FindChild<engine::Text>(&抽奖->transform(), "Text金币"))
      label->text = std::to_string(prize) + "金币";

  // Replaces the step of an earlier spin, if one is still turning.
  engine::Ref<AdMore> self(this);
  a = [self] {
    if (self) self->SpinStep();
  };
}

void AdMore::SpinStep() {
  engine::Transform* disc = roT.get();
  if (!disc) {
    // The disc went with its scene: nothing is left to stop in a window.
    isMoving = false;
    a = nullptr;
    return;
  }
  const float dt = world().clock().deltaTime();
  const float s = curTime * 0.125f;
  const float k = curve.evaluate(s) * s;
  curTime += dt;
  disc->rotate(glm::vec3(0.0f, 0.0f, dt * k * 10000.0f), engine::Space::Local);

  // Not wrapped: segment 0's window is 0 to 22.5 degrees only.
  const float z = disc->eulerAngles().z;
  if (curTime > kMinimumSpinSeconds && std::abs(static_cast<float>(targetR) - z) <= kStopWindowDegrees) {
    isMoving = false;
    a = nullptr;
    callLater("InveteFun", kClaimDelaySeconds);
  }
}

void AdMore::InveteFun() {
  if (engine::SceneObject* claim = feature::childPath(抽奖.get(), {"领取"})) claim->setActive(true);
}

void AdMore::Claim(int factor) {
  // Only a spin draws a segment; a claim before the first one has nothing to pay.
  if (r < 0 || r >= static_cast<int>(抽奖金币.size())) {
    engine::log("wheel: no segment drawn yet; nothing to claim");
    return;
  }
  addCoin("wheel", std::int64_t{factor} * 抽奖金币[static_cast<std::size_t>(r)]);
  coinTxtUpdate(0);
  if (engine::SceneObject* claim = feature::childPath(抽奖.get(), {"领取"})) claim->setActive(false);
  if (engine::SceneObject* success = feature::childPath(抽奖.get(), {"领取成功"})) success->setActive(true);
}

}  // namespace trawler
