#pragma once
// The overlay's panels, built under the feature root in the order the root's children need (the home bar
// first). Used by buildFeatureOverlay only.
#include <array>

#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace trawler::feature {

struct HomeBarTexts {
  engine::Text* stamina = nullptr;  // "体力Txt"
  engine::Text* wallet = nullptr;   // "金币Txt"
};

// "主页", hidden: the stamina and wallet rows with their incentive buttons, and the buttons that open the
// sign-in panel, the wheel panel and the stamina panel. The home bar must be the root's first child, so it
// is built before the panels it opens; wireHomeBarOpeners wires the openers once they exist.
HomeBarTexts buildHomeBar(engine::World& w, engine::SceneObject& root);
void wireHomeBarOpeners(engine::SceneObject& root);

void buildSignInPanel(engine::World& w, engine::SceneObject& root, const std::array<int, 7>& rewards);
void buildWheel(engine::World& w, engine::SceneObject& root, const std::array<int, 8>& prizes);
void buildStaminaPanel(engine::World& w, engine::SceneObject& root);
void buildCoinShortagePanel(engine::World& w, engine::SceneObject& root);

}  // namespace trawler::feature
