#include "game/host/feature_prefabs.h"

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/host/ad_more.h"
#include "game/host/feature_overlay.h"
#include "game/host/feature_panels.h"
#include "game/host/feature_ui.h"
#include "game/host/host_switches.h"

namespace trawler {

engine::AnimationCurve wheelSpeedCurve() {
  // Flat tangents keep every piece between its two keys, so the speed never dips to zero or below. The
  // disc turns at speed × curTime / 8 s × 10000 degrees a second: about 1800 while it spins up, slowing to
  // about 120 by 8 s, where the curve holds its last value; a full turn then takes at most 3 s more.
  std::vector<engine::Keyframe> keys = {
      {0.0f, 2.0f, 0.0f, 0.0f},  {0.1f, 1.8f, 0.0f, 0.0f},   {0.3f, 0.6f, 0.0f, 0.0f},
      {0.6f, 0.12f, 0.0f, 0.0f}, {0.85f, 0.03f, 0.0f, 0.0f}, {1.0f, 0.012f, 0.0f, 0.0f},
  };
  engine::AnimationCurve curve(std::move(keys));
  curve.setPostWrap(engine::CurveWrap::Clamp);
  return curve;
}

engine::SceneObject& buildFeatureOverlay(engine::World& world) {
  engine::World::CreationBatch batch(world);
  engine::SceneObject& root = world.createObject("AdMore");
  root.addComponent<engine::Canvas>().sortOrder = kFeatureOverlaySortOrder;
  AdMore& features = root.addComponent<AdMore>();
  root.addComponent<FeatureOverlay>();

  // The home bar is the first child: the toggle and isShow act on it.
  feature::HomeBarTexts texts = feature::buildHomeBar(world, root);
  feature::buildSignInPanel(world, root, features.签到金币);
  feature::buildWheel(world, root, features.抽奖金币);
  feature::buildStaminaPanel(world, root);
  feature::buildCoinShortagePanel(world, root);
  feature::wireHomeBarOpeners(root);

  features.体力Txt = texts.stamina;
  features.金币Txt = texts.wallet;
  features.curve = wheelSpeedCurve();
  return root;
}

engine::SceneObject& placeFeatureToggle(engine::World& world, engine::SceneObject& canvas) {
  engine::World::CreationBatch batch(world);
  engine::Button& b =
      feature::button(world, "福利", canvas, {{0.0f, 1.0f}, {40.0f, -200.0f}, {180.0f, 90.0f}, {0.0f, 1.0f}},
                      "福利", feature::colour::reward);
  engine::SceneObject& o = b.object();
  o.addComponent<FeatureOverlayToggle>();
  b.onClick.addWired(o, "Toggle");
  return o;
}

void placeHostSwitches(engine::World& world, engine::SceneObject& canvas) {
  engine::World::CreationBatch batch(world);
  // A row of small buttons at the bottom left, over the coin offers in the corner and under the browse arrow
  // at the middle of the left edge (y 465 to 615 of 1080), and the e-mail line over the row.
  const feature::Box policyBox{{0.0f, 0.0f}, {40.0f, 260.0f}, {200.0f, 64.0f}, {0.0f, 0.0f}};
  const feature::Box deletionBox{{0.0f, 0.0f}, {260.0f, 260.0f}, {200.0f, 64.0f}, {0.0f, 0.0f}};
  const feature::Box moreBox{{0.0f, 0.0f}, {480.0f, 260.0f}, {200.0f, 64.0f}, {0.0f, 0.0f}};
  const feature::Box emailBox{{0.0f, 0.0f}, {40.0f, 340.0f}, {720.0f, 50.0f}, {0.0f, 0.0f}};

  engine::Button& policyButton =
      feature::button(world, "PolicyManager", canvas, policyBox, "隐私政策", feature::colour::cell, 30);
  PolicyManager& policy = policyButton.object().addComponent<PolicyManager>();
  policy.button = &policyButton;
  policy.Reset();

  engine::Button& deletion =
      feature::button(world, "HWZhuXiao", canvas, deletionBox, "注销账号", feature::colour::cell, 30);
  deletion.object().addComponent<HWZhuXiao>().Reset();

  engine::Button& more =
      feature::button(world, "MoreGameManager", canvas, moreBox, "更多精彩", feature::colour::cell, 30);
  more.object().addComponent<MoreGameManager>().Reset();

  // The line keeps its scene text (none) until the host sends the number.
  engine::SceneObject& email = feature::element(world, "EmailManager", canvas, emailBox);
  engine::Text& line = feature::label(world, "EmailNum", email,
                                      {{0.0f, 0.5f}, {0.0f, 0.0f}, emailBox.size, {0.0f, 0.5f}}, "", 28);
  line.alignment = engine::Text::Alignment::MiddleLeft;
  email.addComponent<EmailManager>().Reset();
}

}  // namespace trawler
