#pragma once
// The feature overlay and the host-driven switches as the menu scenes place them.
//
//   Menu, Upgrade, LevelSelection (each builder):
//     SceneObject& canvas = ...;                 // the scene's own screen canvas
//     placeFeatureToggle(world, canvas);         // the overlay is seen only in scenes that carry this
//   Menu only (the first menu scene of a process):
//     if (!FeatureOverlay::current(world))       // survives loads, and keeps what it holds: one a run
//       buildFeatureOverlay(world);
//   Upgrade (where the player spends the time between levels):
//     placeHostSwitches(world, canvas);
//
// docs/features.md has the layout and the reasons.
#include "engine/anim/animation_curve.h"
#include "engine/core/scene_object.h"

namespace engine {
class World;
}

namespace trawler {

// The feature root "AdMore": a screen canvas drawn over the menus (sort order kFeatureOverlaySortOrder) with
// the AdMore and FeatureOverlay components and every child the features name: "主页" (home bar, hidden until
// the toggle opens it), "签到" (sign-in panel), "抽奖" (wheel), "体力" (stamina panel), "金币不足". It marks
// itself to survive scene loads when it starts.
engine::SceneObject& buildFeatureOverlay(engine::World& world);

// The overlay's toggle, the button "福利" at the top left of `canvas` (below where a back button sits). A
// click shows or hides the overlay's home bar. Returns the button's object, for a scene that wants it
// elsewhere.
engine::SceneObject& placeFeatureToggle(engine::World& world, engine::SceneObject& canvas);

// The four switches in a row at the bottom left of `canvas`, clear of the boat selection's own buttons, each
// on an object named after its component: "PolicyManager" (button 隐私政策), "HWZhuXiao" (button 注销账号),
// "MoreGameManager" (button 更多精彩) and "EmailManager" (the support e-mail line, its label "EmailNum",
// empty until the host answers).
void placeHostSwitches(engine::World& world, engine::SceneObject& canvas);

// The wheel's speed over curTime / 8 s. It stays above zero for every value (after its last key it holds
// its last value), so a spin always reaches its target window after the 8 s and ends.
engine::AnimationCurve wheelSpeedCurve();

inline constexpr int kFeatureOverlaySortOrder = 50;

}  // namespace trawler
