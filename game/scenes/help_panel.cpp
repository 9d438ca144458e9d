/*
 * Lays out the controls help as a full-screen shade with a card of two text columns, and shows it
 * once by itself when a player first enters a level. The card's height follows from the number of
 * lines in the table, so a new control needs only a new entry. The close button sends "Hide" to
 * the panel by name. The intro does not hear of that: it stops the clock when it opens the panel,
 * then looks each frame whether the panel is still active and restarts time once it is not.
 */
#include "game/scenes/help_panel.h"

#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/global_variables.h"
#include "game/level/in_game_ui.h"

namespace trawler {
namespace {

// Sizes in the canvas's reference units (1920 × 1080): legible at 1280 × 720 and up.
constexpr float kWidth = 1240.0f;
constexpr float kTitleHeight = 110.0f;
// The card is 110 + 42 × 18 + 130 = 996 units high with the present 18 lines. Two more lines fill
// the 1080 of the reference height exactly; beyond that, make the rows lower.
constexpr float kRowHeight = 42.0f;
constexpr float kFooterHeight = 130.0f;
constexpr float kInputColumn = 500.0f;
constexpr float kMargin = 60.0f;
constexpr int kTitleSize = 52;
constexpr int kRowSize = 30;

// Both anchors share one point, so the element keeps the given size whatever its parent's, and the
// position is the offset of its pivot from that point.
engine::SceneObject& element(engine::World& world, const std::string& name, engine::SceneObject& parent,
                             glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  engine::SceneObject& o = world.createObject(name, &parent);
  auto& r = o.addComponent<engine::RectTransform>();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return o;
}

engine::Text& label(engine::SceneObject& o, const std::string& text, int size,
                    engine::Text::Alignment align) {
  auto& t = o.addComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = align;
  // Text takes no taps itself: they go to the image behind it, the close button's face or the
  // shade.
  t.raycastTarget = false;
  return t;
}

}  // namespace

// Built on the first call and kept for the whole run, so callers may hold on to the reference.
const std::vector<ControlHelpLine>& controlHelpLines() {
  static const std::vector<ControlHelpLine> lines = {
      {"W / S，↑ / ↓", "推拉油门杆：前进 / 后退"},
      {"A / D，← / →", "转动方向盘"},
      {"鼠标左键 / 手指", "点按按钮，拖动方向盘"},
      {"P", "暂停 / 继续"},
      {"H", "鸣笛"},
      {"空格", "收网"},
      {"C", "切换视角"},
      {"F", "显示 / 隐藏帧率"},
      {"Esc", "返回；关卡中暂停 / 继续"},
      {"F11", "全屏 / 窗口"},
      {"F12", "截图"},
      {"手柄 左摇杆", "转动方向盘"},
      {"手柄 扳机 / 右摇杆", "油门：右扳机前进，左扳机后退"},
      {"手柄 A", "收网"},
      {"手柄 B / Y", "鸣笛"},
      {"手柄 X", "切换视角"},
      {"手柄 Start", "暂停 / 继续"},
      {"手柄 Back", "返回"},
  };
  return lines;
}

// These names are what buttons are wired with; renaming one here silently breaks the match with
// the "Hide" given to the close button below.
bool HelpPanel::receive(std::string_view op, const engine::Value& arg) {
  static const engine::Operations<HelpPanel> ops{
      {"Show", &HelpPanel::Show}, {"Hide", &HelpPanel::Hide}, {"Toggle", &HelpPanel::Toggle}};
  return ops.call(*this, op, arg);
}

engine::SceneObject& buildHelpPanel(engine::World& world, engine::SceneObject& parent) {
  using Align = engine::Text::Alignment;
  const std::vector<ControlHelpLine>& lines = controlHelpLines();
  const float height = kTitleHeight + kRowHeight * static_cast<float>(lines.size()) + kFooterHeight;

  // Lives until the function returns, so the panel is already hidden when the batch ends.
  engine::World::CreationBatch batch(world);
  // The panel is the shade over the whole screen: it dims the HUD and catches every tap, so nothing behind
  // reacts; the card holds the lines.
  engine::SceneObject& panel = world.createObject("HelpPanel", &parent);
  panel.addComponent<engine::RectTransform>().stretchToParent();
  panel.addComponent<engine::Image>().colour = {0.0f, 0.0f, 0.0f, 0.55f};
  // Must sit on the shade itself: Show and Hide switch the component's own object, and the card
  // goes with it.
  panel.addComponent<HelpPanel>();
  engine::SceneObject& card =
      element(world, "Help_Card", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {kWidth, height});
  auto& face = card.addComponent<engine::Image>();
  face.sprite = "card";
  face.type = engine::Image::Type::Sliced;
  face.colour = {0.07f, 0.16f, 0.26f, 1.0f};

  engine::SceneObject& title = element(world, "Help_Title", card, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f},
                                       {kWidth, kTitleHeight - 20.0f});
  label(title, "操作说明", kTitleSize, Align::MiddleCenter);

  // What the margins and the input column leave: 1240 - 120 - 500 = 620.
  const float actionWidth = kWidth - 2.0f * kMargin - kInputColumn;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Measured down from the card's top: the first row starts at -110, where the title ends, and
    // the eighteenth at -824.
    const float y = -kTitleHeight - kRowHeight * static_cast<float>(i);
    const std::string n = std::to_string(i + 1);
    engine::SceneObject& input = element(world, "Help_Input" + n, card, {0.0f, 1.0f}, {0.0f, 1.0f},
                                         {kMargin, y}, {kInputColumn, kRowHeight});
    label(input, lines[i].input, kRowSize, Align::MiddleLeft).colour = {1.0f, 0.85f, 0.35f, 1.0f};
    engine::SceneObject& action = element(world, "Help_Action" + n, card, {0.0f, 1.0f}, {0.0f, 1.0f},
                                          {kMargin + kInputColumn, y}, {actionWidth, kRowHeight});
    label(action, lines[i].action, kRowSize, Align::MiddleLeft);
  }

  engine::SceneObject& close =
      element(world, "Help_Close", card, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 30.0f}, {240.0f, 76.0f});
  auto& closeFace = close.addComponent<engine::Image>();
  closeFace.sprite = "button";
  closeFace.type = engine::Image::Type::Sliced;
  closeFace.colour = {0.16f, 0.52f, 0.78f, 1.0f};
  close.addComponent<engine::Button>().onClick.addWired(panel, "Hide");
  engine::SceneObject& closeText =
      element(world, "Help_CloseText", close, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 76.0f});
  label(closeText, "关闭", kRowSize + 4, Align::MiddleCenter);

  panel.setActive(false);
  return panel;
}

// The checks come before the stored mark, so a level started directly does not use up the one
// showing. The mark is written on opening, not on closing: quitting with the panel open still
// counts as shown.
void LevelHelpIntro::onStart() {
  engine::SceneObject* p = panel.get();
  engine::PreferenceStore* prefs = world().services().prefs;
  if (!p || !prefs || prefs->getInt(kShownKey) != 0) return;
  if (GlobalVariables::of(world()).sSceneToBeLoaded != world().activeScene().name) return;
  prefs->setInt(kShownKey, 1);
  p->setActive(true);
  world().clock().setTimeScale(0.0f);
  holding_ = true;
}

// Does nothing unless onStart() stopped the clock. A panel that no longer exists counts as closed,
// so the game cannot stay frozen for its sake.
void LevelHelpIntro::onFrame() {
  engine::SceneObject* p = panel.get();
  if (!holding_ || (p && p->activeSelf())) return;
  // Cleared before the pause check, so the clock is handed over once and a later pause is left
  // alone.
  holding_ = false;
  // Paused from the HUD meanwhile: the pause panel's own "继续" resumes.
  InGameUI* ui = InGameUI::instance(world()).get();
  if (ui && ui->PausePopUp && ui->PausePopUp->activeSelf()) return;
  world().clock().setTimeScale(1.0f);
}

}  // namespace trawler
