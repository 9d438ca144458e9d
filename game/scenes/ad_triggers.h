#pragma once
// Where the screens ask the host for adverts: the ad triggers (ShowAD) with their switches, the buttons bound
// to their actions, and the home screen's way out with its panel advert. docs/features.md has the table of
// every placement and the reasons for it.
namespace engine {
class World;
class SceneObject;
class Button;
}  // namespace engine

namespace trawler::scenes {

// "Menu": the first trigger of a run (it starts the region and work-time lookup), with the add-to-home-screen
// prompt.
void placeMenuAds(engine::World& world);
// "Loading": an advert on the way into a level, alternating between the two kinds across the run.
void placeLoadingAds(engine::World& world);
// "Home": the start button also asks for the start-game advert; "AddToDesk" (添加到桌面, top left of
// `canvas`) is the add-to-home-screen action; the exit button "退出游戏" (top right) asks first, on a panel
// with the host's panel advert, then quits.
void placeHomeAds(engine::World& world, engine::SceneObject& canvas, engine::Button& start);
// A level's pause, won and failed panels, each the card inside its full-screen shade (the shade is what the
// HUD shows and hides). The won panel gets "LC_Cash" (a rewarded video for cash) and "LC_Home", the failed
// panel "LF_Home"; both home buttons load "Home".
void placeLevelPanelAds(engine::World& world, engine::SceneObject& pausePanel, engine::SceneObject& wonPanel,
                        engine::SceneObject& failedPanel);

}  // namespace trawler::scenes
