/*
 * Builds the overlay's home bar and pop-up panels as trees of named scene objects below the
 * feature root. Each modal panel, notice and the home bar is filled while active and then switched
 * off, so nothing shows until something asks for it. Opening and closing go by operation name:
 * openers send "Show" and close buttons "Hide" to an object that carries OverlayPanel. The other
 * buttons get no click action here. Object names and child order serve as lookup paths, so treat
 * them as an interface. Build the home bar first, then the panels, and wire the openers last.
 */
#include "game/host/feature_panels.h"

#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "game/host/feature_lookup.h"
#include "game/host/feature_ui.h"
#include "game/host/overlay_panel.h"

namespace trawler::feature {
namespace {

constexpr int kTitleSize = 56;
constexpr int kBodySize = 36;

// A modal panel: a dimmed full screen that catches every tap, shown and hidden by message.
engine::SceneObject& modal(engine::World& w, const std::string& name, engine::SceneObject& parent) {
  // The panel comes back still active. The caller adds its children and then calls
  // setActive(false), as notice() does below.
  engine::SceneObject& o = fullScreen(w, name, parent);
  picture(o, colour::dim);
  o.addComponent<OverlayPanel>();
  return o;
}

// A modal notice that a tap anywhere dismisses.
engine::SceneObject& notice(engine::World& w, const std::string& name, engine::SceneObject& parent,
                            const std::string& text) {
  engine::SceneObject& o = modal(w, name, parent);
  // The button sits on the full-screen object itself, so its area is the whole parent and not just
  // the card, and "Hide" goes to the OverlayPanel on that same object.
  o.addComponent<engine::Button>().onClick.addWired(o, "Hide");
  // Child names are derived from the notice's own name: "签到成功" gets the card "签到成功框" and the
  // labels "签到成功文字" and "签到成功提示".
  picture(element(w, name + "框", o, {{0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 280.0f}}), colour::panel, "card");
  label(w, name + "文字", o, {{0.5f, 0.5f}, {0.0f, 20.0f}, {600.0f, 120.0f}}, text, kTitleSize, colour::gold);
  label(w, name + "提示", o, {{0.5f, 0.5f}, {0.0f, -80.0f}, {600.0f, 60.0f}}, "点击任意处继续", 28);
  o.setActive(false);
  return o;
}

// A home-bar row: caption, value and its incentive button.
engine::Text& row(engine::World& w, engine::SceneObject& bar, const std::string& name, float y,
                  const std::string& valueName, const std::string& incentiveName, const std::string& plus) {
  // Anchor and pivot are both at the top centre, so y is where the row's top edge lies relative to
  // the bar's top. With y = -20 and a height of 90 the row ends at -110, and the next one at -122
  // leaves a gap of 12.
  engine::SceneObject& r = element(w, name, bar, {{0.5f, 1.0f}, {0.0f, y}, {380.0f, 90.0f}, {0.5f, 1.0f}});
  picture(r, colour::cell, "panel");
  label(w, name + "标签", r, {{0.0f, 0.5f}, {20.0f, 0.0f}, {100.0f, 80.0f}, {0.0f, 0.5f}}, name, kBodySize);
  // Across the 380 units of the row the value takes 110 to 250 and the incentive button 258 to
  // 368, so a wider value box would run under the button. "0" stands until the returned text is
  // given another value.
  engine::Text& value =
      label(w, valueName, r, {{0.5f, 0.5f}, {-10.0f, 0.0f}, {140.0f, 80.0f}}, "0", kBodySize, colour::gold);
  button(w, incentiveName, r, {{1.0f, 0.5f}, {-12.0f, 0.0f}, {110.0f, 70.0f}, {1.0f, 0.5f}}, plus,
         colour::reward, 32);
  return value;
}

}  // namespace

HomeBarTexts buildHomeBar(engine::World& w, engine::SceneObject& root) {
  // Under the toggle at the top left; clear of the switches along the bottom.
  engine::SceneObject& bar =
      element(w, "主页", root, {{0.0f, 1.0f}, {40.0f, -310.0f}, {420.0f, 540.0f}, {0.0f, 1.0f}});
  picture(bar, colour::panel, "card");
  HomeBarTexts texts;
  texts.stamina = &row(w, bar, "体力", -20.0f, "体力Txt", "体力激励", "+5");
  texts.wallet = &row(w, bar, "金币", -122.0f, "金币Txt", "金币激励", "+10");
  // These strings are both object names and captions. wireHomeBarOpeners finds the buttons by the
  // same strings, so change them in both places.
  const char* openers[] = {"每日签到", "幸运转盘", "体力补给"};
  // The openers continue the 102-unit step of the two rows: their tops are at -224, -326 and -428.
  // The last one ends at -518, inside the bar's height of 540; a fourth would not fit.
  for (int i = 0; i < 3; ++i)
    button(w, openers[i], bar,
           {{0.5f, 1.0f}, {0.0f, -224.0f - 102.0f * static_cast<float>(i)}, {380.0f, 90.0f}, {0.5f, 1.0f}},
           openers[i]);
  bar.setActive(false);
  return texts;
}

// Looks up buttons and panels by path below the root, so it has to run after the home bar and the
// three panels have been built.
void wireHomeBarOpeners(engine::SceneObject& root) {
  struct Opener {
    const char* button;
    engine::SceneObject* panel;
  };
  // The wheel's opener targets "主抽奖" and not its parent "抽奖", because the parent is a plain group
  // without the OverlayPanel that "Show" is meant for.
  const Opener openers[] = {
      {"每日签到", childPath(&root, {"签到"})},
      {"幸运转盘", childPath(&root, {"抽奖", "主抽奖"})},
      {"体力补给", childPath(&root, {"体力"})},
  };
  // A button or panel that isn't found is skipped without an error, so after a rename the opener
  // stays visible but does nothing.
  for (const Opener& o : openers)
    if (engine::Button* b = buttonOf(childPath(&root, {"主页", o.button})); b && o.panel)
      b->onClick.addWired(*o.panel, "Show");
}

void buildSignInPanel(engine::World& w, engine::SceneObject& root, const std::array<int, 7>& rewards) {
  engine::SceneObject& panel = modal(w, "签到", root);

  // One cell per day of the cycle, in order; "guang" marks today's claim, "ylq" a day already claimed.
  // The card holds the title, the days and the close button.
  engine::SceneObject& grid = element(w, "主签到", panel, {{0.5f, 0.5f}, {0.0f, 0.0f}, {1340.0f, 660.0f}});
  picture(grid, colour::panel, "card");
  // Cell centres run from x = -540 through 0 for the fourth day to 540, and a width of 170 leaves
  // 10 between cells. The outer edges at ±625 stay within the card's ±670. The cells are the
  // grid's only children, so child i is day i + 1.
  for (int i = 0; i < 7; ++i) {
    const std::string day = "第" + std::to_string(i + 1) + "天";
    engine::SceneObject& c = element(
        w, day, grid, {{0.5f, 0.5f}, {-540.0f + 180.0f * static_cast<float>(i), 20.0f}, {170.0f, 300.0f}});
    picture(c, colour::cell, "panel");
    label(w, "天数", c, {{0.5f, 1.0f}, {0.0f, -40.0f}, {160.0f, 60.0f}}, day, kBodySize);
    // The amount is written once, at build time; a later change to the rewards array does not
    // reach this label.
    label(w, "奖励", c, {{0.5f, 0.5f}, {0.0f, -30.0f}, {160.0f, 60.0f}},
          std::to_string(rewards[static_cast<std::size_t>(i)]) + "金币", 32, colour::gold);
    // Both state layers cover the whole cell and start hidden, so a fresh cell shows just its day
    // and reward. Their captions are their children and come and go with them.
    engine::SceneObject& highlight = fullScreen(w, "guang", c);
    picture(highlight, colour::highlight, "panel");
    highlight.addComponent<engine::Button>();
    label(w, "可领取", highlight, {{0.5f, 0.0f}, {0.0f, 30.0f}, {160.0f, 50.0f}}, "点击领取", 28);
    highlight.setActive(false);
    engine::SceneObject& claimed = fullScreen(w, "ylq", c);
    picture(claimed, colour::claimed, "panel");
    label(w, "已领取", claimed, {{0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 60.0f}}, "已领取", kBodySize);
    claimed.setActive(false);
  }
  label(w, "签到标题", panel, {{0.5f, 0.5f}, {0.0f, 255.0f}, {800.0f, 90.0f}}, "每日签到", kTitleSize,
        colour::gold);
  // The title and this button are children of the panel, not of the grid, which keeps the grid's
  // child indices equal to the day indices.
  wiredButton(w, "关闭签到", panel, {{0.5f, 0.5f}, {0.0f, -260.0f}, {260.0f, 90.0f}}, "关闭", panel, "Hide");

  // The claim: the buttons sit directly on the claim panel, over its box.
  engine::SceneObject& claim = modal(w, "领取", panel);
  picture(element(w, "领取框", claim, {{0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 420.0f}}), colour::panel, "card");
  label(w, "领取标题", claim, {{0.5f, 0.5f}, {0.0f, 120.0f}, {700.0f, 90.0f}}, "领取今日签到奖励", 44,
        colour::gold);
  button(w, "双倍领取", claim, {{0.5f, 0.5f}, {-170.0f, -70.0f}, {300.0f, 100.0f}}, "双倍领取",
         colour::reward);
  button(w, "单倍领取", claim, {{0.5f, 0.5f}, {170.0f, -70.0f}, {300.0f, 100.0f}}, "领取");
  claim.setActive(false);

  notice(w, "签到成功", panel, "签到成功");
  panel.setActive(false);
}

void buildWheel(engine::World& w, engine::SceneObject& root, const std::array<int, 8>& prizes) {
  // The wheel root only groups its panels: it draws nothing and catches no tap.
  engine::SceneObject& wheel = fullScreen(w, "抽奖", root);

  // The claim box and the success notice below are siblings of this panel, not its children, so
  // they can be shown while the wheel panel is closed.
  engine::SceneObject& panel = modal(w, "主抽奖", wheel);
  picture(element(w, "转盘框", panel, {{0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 960.0f}}), colour::panel, "card");
  constexpr float kDiscY = 60.0f;
  constexpr float kDiscSize = 640.0f;
  engine::SceneObject& disc =
      element(w, "wheelVideo", panel, {{0.5f, 0.5f}, {0.0f, kDiscY}, {kDiscSize, kDiscSize}});
  picture(disc, colour::action, "prize_wheel");
  // Segment k is under the pointer (at the top) when the disc's z angle is k × 45 degrees, so its caption
  // and its drawn segment are centred k × 45 degrees clockwise from the top.
  for (int k = 0; k < 8; ++k) {
    // Angles here run counter-clockwise from the right, hence 90 - 45k: k = 0 gives 90 degrees and
    // the point (0, 220) at the top, k = 2 gives 0 degrees and (220, 0) at the right. The radius
    // 220 lies inside the disc's 320.
    const float radians = glm::radians(90.0f - 45.0f * static_cast<float>(k));
    const glm::vec2 at = 220.0f * glm::vec2(std::cos(radians), std::sin(radians));
    engine::Text& caption = label(w, "扇区" + std::to_string(k), disc, {{0.5f, 0.5f}, at, {150.0f, 70.0f}},
                                  std::to_string(prizes[static_cast<std::size_t>(k)]), 40, colour::gold);
    // Turning the caption by the opposite of the disc's angle for segment k makes it upright when
    // that segment is under the pointer: for k = 2, -90 on the caption and +90 on the disc cancel
    // out.
    caption.transform().setLocalEulerAngles({0.0f, 0.0f, -45.0f * static_cast<float>(k)});
  }
  // The pointer is a child of the panel, so it stays still while the disc turns. Its centre is at
  // y = 60 + 320 + 4 = 384, and with a height of 80 it reaches down to 344, overlapping the disc's
  // top edge at 380 by 36.
  engine::SceneObject& pointer =
      element(w, "指针", panel, {{0.5f, 0.5f}, {0.0f, kDiscY + kDiscSize / 2.0f + 4.0f}, {70.0f, 80.0f}});
  picture(pointer, colour::reward, "triangle");
  pointer.transform().setLocalEulerAngles({0.0f, 0.0f, 180.0f});  // pointing down at the disc
  // This draw button has the same name as the claim box below, "领取". They differ only by parent,
  // so look them up by path and not by name alone.
  button(w, "领取", panel, {{0.5f, 0.5f}, {0.0f, -370.0f}, {300.0f, 100.0f}}, "抽奖", colour::reward);
  wiredButton(w, "关闭", panel, {{0.5f, 0.5f}, {360.0f, 420.0f}, {140.0f, 80.0f}}, "关闭", panel, "Hide");
  panel.setActive(false);

  engine::SceneObject& claim = modal(w, "领取", wheel);
  picture(element(w, "领取框", claim, {{0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 420.0f}}), colour::panel, "card");
  label(w, "领取标题", claim, {{0.5f, 0.5f}, {0.0f, 130.0f}, {700.0f, 70.0f}}, "恭喜获得", 40);
  label(w, "Text金币", claim, {{0.5f, 0.5f}, {0.0f, 50.0f}, {700.0f, 90.0f}}, "", kTitleSize, colour::gold);
  button(w, "双倍领取", claim, {{0.5f, 0.5f}, {-170.0f, -90.0f}, {300.0f, 100.0f}}, "双倍领取",
         colour::reward);
  button(w, "单倍领取", claim, {{0.5f, 0.5f}, {170.0f, -90.0f}, {300.0f, 100.0f}}, "领取");
  claim.setActive(false);

  notice(w, "领取成功", wheel, "领取成功");
}

void buildStaminaPanel(engine::World& w, engine::SceneObject& root) {
  engine::SceneObject& panel = modal(w, "体力", root);
  // The first child holds the buttons, and as its first child's first child the way back to the home scene.
  engine::SceneObject& box = element(w, "体力框", panel, {{0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 600.0f}});
  // picture() adds a component and no child, so the top bar created next is still the box's first
  // child.
  picture(box, colour::panel, "card");
  engine::SceneObject& top =
      element(w, "顶栏", box, {{0.0f, 1.0f}, {20.0f, -20.0f}, {200.0f, 80.0f}, {0.0f, 1.0f}});
  button(w, "首页", top, {{0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 80.0f}}, "首页");
  label(w, "体力标题", box, {{0.5f, 1.0f}, {0.0f, -60.0f}, {500.0f, 80.0f}}, "体力补给", kTitleSize,
        colour::gold);
  // The recovery rate and the cap are plain text here, so keep them in step with the actual rules
  // by hand.
  label(w, "体力说明", box, {{0.5f, 0.5f}, {0.0f, 80.0f}, {820.0f, 60.0f}},
        "每2分钟恢复1点体力，最多恢复到10点", 32);
  button(w, "视频体力", box, {{0.5f, 0.5f}, {-200.0f, -80.0f}, {340.0f, 110.0f}}, "免费体力 +5",
         colour::reward);
  button(w, "金币体力", box, {{0.5f, 0.5f}, {200.0f, -80.0f}, {340.0f, 110.0f}}, "10金币换1体力");
  wiredButton(w, "关闭体力", box, {{1.0f, 1.0f}, {-20.0f, -20.0f}, {140.0f, 80.0f}, {1.0f, 1.0f}}, "关闭",
              panel, "Hide");
  // Created after the box, so the box remains the panel's first child.
  notice(w, "获得体力", panel, "获得体力 +1");
  panel.setActive(false);
}

void buildCoinShortagePanel(engine::World& w, engine::SceneObject& root) {
  engine::SceneObject& panel = modal(w, "金币不足", root);
  picture(element(w, "金币不足框", panel, {{0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 420.0f}}), colour::panel,
          "card");
  label(w, "金币不足标题", panel, {{0.5f, 0.5f}, {0.0f, 110.0f}, {700.0f, 90.0f}}, "金币不足", kTitleSize,
        colour::gold);
  // The home bar's coin row has a button of this name too; the path below the root tells them
  // apart.
  button(w, "金币激励", panel, {{0.5f, 0.5f}, {-170.0f, -70.0f}, {300.0f, 100.0f}}, "免费金币 +10",
         colour::reward);
  wiredButton(w, "关闭金币不足", panel, {{0.5f, 0.5f}, {170.0f, -70.0f}, {300.0f, 100.0f}}, "关闭", panel,
              "Hide");
  panel.setActive(false);
}

}  // namespace trawler::feature
