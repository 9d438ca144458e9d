#pragma once
// The level's HUD: the texts the other level components write, the button dispatcher, the pause panel and
// the two result panels with their payouts. The only place in the level loop that saves coins and progress.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/ui/text.h"

namespace trawler {

class InGameUI : public engine::ComponentOf<InGameUI> {
 public:
  static engine::Ref<InGameUI>& instance(engine::World& w) { return engine::published<InGameUI>(w); }

  engine::Ref<engine::SceneObject> PausePopUp;
  engine::Ref<engine::SceneObject> LC_PopUp;
  engine::Ref<engine::SceneObject> LF_PopUp;
  engine::Ref<engine::Text> LC_Coins;                  // shark bonus
  engine::Ref<engine::Text> LC_Distance;               // time bonus (seconds left)
  engine::Ref<engine::Text> LC_FISHCOINS;              // fish coins
  engine::Ref<engine::Text> LC_CollectedCoinsINLevel;  // coins earned in the level
  engine::Ref<engine::Text> LF_Coins;
  engine::Ref<engine::Text> LF_CollectedCoinsINLevel;
  engine::Ref<engine::Text> Time_text;  // the clock
  engine::Ref<engine::Text> star_text;  // catch against quota
  engine::Ref<engine::SceneObject> CollectFish_Btn;
  engine::Ref<engine::Text> FishCollectText;  // message line shared by fish and shark catches
  int CollectedCoinsINLEVEL = 0;

  // Every HUD and panel button passes its own name; names outside the table do nothing.
  void OnClick(std::string buttonName);
  void AnchorDown();
  void AnchorUp();
  void OnLevelComplete();
  void OnLevelFail();

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onCreate() override;
};

}  // namespace trawler
