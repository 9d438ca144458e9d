/*
 * Checks how touches become events on UI elements. Pointer input is fed in and frames are run; the
 * event system then finds the topmost element under the finger and sends it presses, drags,
 * releases and clicks. Trigger entries write what they receive to one list and buttons write their
 * names to another, and the tests compare those lists in order. Elements are placed in canvas
 * units while events carry screen pixels, so the two differ wherever a test changes the screen
 * size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_lookup.h"
#include "ui_fixture.h"

using engine::Button;
using engine::EventTrigger;
using engine::EventTriggerType;
using engine::PointerEventData;
using engine::SceneObject;
using ui_testing::UiFixture;

namespace {

// Cuts the position to whole pixels, so that the expected events can be written as short text.
std::string at(glm::vec2 p) {
  return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
}

class EventSystemTest : public UiFixture {
 protected:
  // Every event the trigger gets, as "label:kind@x,y".
  void record(SceneObject& o, const std::string& label) {
    // An object that already has a trigger keeps it, and the recording entries are added to the
    // ones it holds.
    auto& t =
        o.getComponent<EventTrigger>() ? *o.getComponent<EventTrigger>() : o.addComponent<EventTrigger>();
    const std::pair<EventTriggerType, const char*> kinds[] = {
        {EventTriggerType::PointerDown, "down"},   {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"}, {EventTriggerType::BeginDrag, "begin"},
        {EventTriggerType::Drag, "drag"},          {EventTriggerType::EndDrag, "end"}};
    for (auto [type, kind] : kinds)
      t.add(type, [this, label, k = std::string(kind)](const PointerEventData& d) {
        // The label and kind are held as copies because this runs long after record() has
        // returned; the list belongs to the fixture, which outlives the events.
        got.push_back(label + ":" + k + "@" + at(d.position));
      });
  }
  Button& button(const std::string& name, glm::vec2 p, glm::vec2 size) {
    SceneObject& o = picture(name, p, size);
    auto& b = o.addComponent<Button>();
    b.onClick.addListener([this, name] { clicks.push_back(name); });
    return b;
  }

  std::vector<std::string> got;
  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, RaycastPicksTheTopmostGraphic) {
  SceneObject& back = picture("Back", {0, 0}, {400, 400});
  SceneObject& front = picture("Front", {100, 100}, {100, 100});
  SceneObject& child = picture("Child", {300, 300}, {50, 50}, &back);  // drawn over its parent
  frame();
  EXPECT_EQ(events.raycast({150, 150}), &front);
  EXPECT_EQ(events.raycast({50, 50}), &back);
  EXPECT_EQ(events.raycast({320, 320}), &child);
  EXPECT_EQ(events.raycast({900, 900}), nullptr);

  // Each of these steps takes one condition away from the front picture and then restores it, so
  // that every check depends on a single cause.
  front.getComponent<engine::Image>()->raycastTarget = false;
  EXPECT_EQ(events.raycast({150, 150}), &back);
  front.getComponent<engine::Image>()->raycastTarget = true;
  front.getComponent<engine::Image>()->setEnabled(false);
  EXPECT_EQ(events.raycast({150, 150}), &back);
  front.getComponent<engine::Image>()->setEnabled(true);
  front.setActive(false);
  EXPECT_EQ(events.raycast({150, 150}), &back);
  front.setActive(true);
  front.getComponent<engine::Image>()->colour.w = 0.0f;  // invisible, still catches taps
  EXPECT_EQ(events.raycast({150, 150}), &front);

  // Canvases: higher sort order on top; equal sort orders, the later one on top.
  SceneObject& popupCanvas = world.createObject("PopupCanvas");
  // The popup canvas is made before the later one but still wins at (150, 150) through its sort
  // order. (250, 250) lies outside the popup's 200 units, so there the later canvas shows against
  // the first one.
  popupCanvas.addComponent<engine::Canvas>().sortOrder = 1;
  SceneObject& popup = picture("Popup", {0, 0}, {200, 200}, &popupCanvas);
  SceneObject& laterCanvas = world.createObject("LaterCanvas");
  laterCanvas.addComponent<engine::Canvas>();
  SceneObject& later = picture("Later", {0, 0}, {300, 300}, &laterCanvas);
  EXPECT_EQ(events.raycast({150, 150}), &popup);
  EXPECT_EQ(events.raycast({250, 250}), &later);
  // A disabled canvas takes all its pictures out of the search, and the tap falls through to the
  // first canvas.
  laterCanvas.getComponent<engine::Canvas>()->setEnabled(false);
  EXPECT_EQ(events.raycast({250, 250}), &back);
}

struct ClickStep {
  char kind;  // d, m, u
  glm::vec2 p;
};
struct ClickCase {
  std::string name;
  std::vector<ClickStep> steps;
  std::vector<std::string> clicks;
};

// Runs the same two buttons through each list of steps; the case name becomes part of the test
// name, so it may hold only letters, digits and underscores.
class ClickPaths : public EventSystemTest, public ::testing::WithParamInterface<ClickCase> {};

// What counts is the button under the finger at the press and at the release. Leaving it in
// between does not cancel the click, nor does a drag that stays on it.
TEST_P(ClickPaths, ClickOnlyWhenDownAndUpHitTheSameButton) {
  button("A", {0, 0}, {100, 100});
  button("B", {200, 0}, {100, 100});
  for (const ClickStep& s : GetParam().steps) {
    if (s.kind == 'd') down(s.p);
    if (s.kind == 'm') moveTo(s.p);
    if (s.kind == 'u') up(s.p);
  }
  EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, ClickPaths,
    ::testing::Values(
        ClickCase{"TapOnA", {{'d', {50, 50}}, {'u', {50, 50}}}, {"A"}},
        ClickCase{"DownOnAUpOnB", {{'d', {50, 50}}, {'u', {250, 50}}}, {}},
        ClickCase{
            "OffAndBackOntoA", {{'d', {50, 50}}, {'m', {250, 50}}, {'m', {60, 60}}, {'u', {60, 60}}}, {"A"}},
        ClickCase{"DownOnNothingUpOnA", {{'d', {150, 50}}, {'u', {50, 50}}}, {}},
        ClickCase{"DraggedAcrossAButEndedOnIt", {{'d', {5, 5}}, {'m', {90, 90}}, {'u', {95, 95}}}, {"A"}}),
    [](const auto& p) { return p.param.name; });

TEST_F(EventSystemTest, TriggerEntriesReceiveDownDragAndUpAtScreenPositions) {
  // The canvas is 1920 units wide, so this screen draws it at 2/3: the wheel covers 400 pixels and
  // every point below is still on it.
  screen.setSize(1280, 720);  // positions stay screen pixels whatever the canvas scale
  SceneObject& wheel = picture("Wheel", {0, 0}, {600, 600});
  record(wheel, "wheel");
  down({100, 100});
  moveTo({104, 100});  // within the drag threshold: a trembling finger
  moveTo({150, 100});
  moveTo({200, 120});
  // Queued without a frame of its own, so it never shows as a drag to (250, 120). The release
  // brings one drag to the final point first, and then up, click and end, in that order.
  input.pointerMove(0, 250, 120);
  up({260, 130});  // moved once more before lifting
  EXPECT_EQ(got, (std::vector<std::string>{"wheel:down@100,100", "wheel:begin@150,100", "wheel:drag@150,100",
                                           "wheel:drag@200,120", "wheel:drag@260,130", "wheel:up@260,130",
                                           "wheel:click@260,130", "wheel:end@260,130"}));
}

TEST_F(EventSystemTest, DragsKeepGoingToThePressedObjectWhereverTheFingerGoes) {
  SceneObject& wheel = picture("Wheel", {0, 0}, {100, 100});
  record(wheel, "wheel");
  PointerEventData last;
  wheel.getComponent<EventTrigger>()->add(EventTriggerType::Drag,
                                          [&](const PointerEventData& d) { last = d; });
  down({50, 50});
  // One jump far past the threshold: the first drag carries the whole way from the press, (500 -
  // 50, 400 - 50), and still goes to the wheel although the finger is off it.
  moveTo({500, 400});  // far off the wheel
  EXPECT_EQ(got.back(), "wheel:drag@500,400");
  EXPECT_EQ(last.pressPosition, glm::vec2(50, 50));
  EXPECT_EQ(last.delta, glm::vec2(450, 350));
  EXPECT_EQ(last.pressed, &wheel);
  up({500, 400});
  EXPECT_EQ(got.back(), "wheel:end@500,400");
  EXPECT_EQ(std::count(got.begin(), got.end(), "wheel:click@500,400"), 0);  // lifted elsewhere
}

TEST_F(EventSystemTest, InactiveElementsGetNothingAndLetTapsThrough) {
  SceneObject& backdrop = picture("Backdrop", {0, 0}, {1920, 1080});
  record(backdrop, "backdrop");
  Button& b = button("Play", {0, 0}, {100, 100});
  b.object().setActive(false);
  tap({50, 50});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(got,
            (std::vector<std::string>{"backdrop:down@50,50", "backdrop:up@50,50", "backdrop:click@50,50"}));
}

TEST_F(EventSystemTest, NonInteractableOrDisabledButtonsDoNothingAndBlockWhatIsBehind) {
  SceneObject& backdrop = picture("Backdrop", {0, 0}, {1920, 1080});
  record(backdrop, "backdrop");
  Button& b = button("Buy", {0, 0}, {100, 100});
  // A button that cannot be used still catches the tap: no click, no selection, and nothing
  // reaches the backdrop behind it.
  b.interactable = false;
  tap({50, 50});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(b.state(), engine::Selectable::State::Disabled);
  EXPECT_EQ(events.selectedObject(), nullptr);
  b.interactable = true;
  // Switches off only the button component. Its picture stays enabled and goes on blocking the
  // backdrop.
  b.setEnabled(false);
  tap({50, 50});
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(got.empty());  // the button's picture is on top either way
  b.setEnabled(true);
  tap({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"Buy"});
}

TEST_F(EventSystemTest, ALabelOnAButtonPassesTheClickUpAndItWorksWhilePaused) {
  Button& b = button("Pause", {0, 0}, {200, 80});
  // The label covers the whole button and is what the raycast finds. It has no click handler, so
  // the click must climb to the parent, and it must do so with game time stopped.
  SceneObject& label = element("Label", {0, 0}, {200, 80}, &b.object());
  label.addComponent<engine::Text>().text = "暂停";
  world.clock().setTimeScale(0.0f);
  frame();
  EXPECT_EQ(events.raycast({10, 10}), &label);
  tap({10, 10});
  EXPECT_EQ(clicks, std::vector<std::string>{"Pause"});
}

TEST_F(EventSystemTest, ATapQueuedWithinOneFrameStillClicks) {
  button("Horn", {0, 0}, {100, 100});
  // Both are queued before any frame runs. They are handled in separate frames, the press in the
  // first and the release in the second, so a very quick tap is not lost.
  input.pointerDown(0, 10, 10);
  input.pointerUp(0, 10, 10);
  frame();
  EXPECT_TRUE(clicks.empty());  // the down frame
  frame();
  EXPECT_EQ(clicks, std::vector<std::string>{"Horn"});
}

TEST_F(EventSystemTest, PressStateAndSelection) {
  Button& a = button("A", {0, 0}, {100, 100});
  Button& b = button("B", {200, 0}, {100, 100});
  EXPECT_EQ(events.selectedObject(), nullptr);
  down({50, 50});
  EXPECT_TRUE(a.isPressed());
  EXPECT_EQ(a.state(), engine::Selectable::State::Pressed);
  moveTo({250, 50});  // dragged off: no longer shown pressed
  EXPECT_FALSE(a.isPressed());
  // Released over B, so neither button is clicked, but the selection was made by the press and
  // stays with A.
  up({250, 50});
  EXPECT_EQ(events.selectedObject(), &a.object());
  EXPECT_EQ(a.state(), engine::Selectable::State::Selected);

  tap({250, 50});
  EXPECT_EQ(events.selectedObject(), &b.object());
  EXPECT_EQ(clicks, std::vector<std::string>{"B"});
  // A press on empty space clears the selection.
  tap({900, 900});  // nothing there
  EXPECT_EQ(events.selectedObject(), nullptr);
}

TEST_F(EventSystemTest, PointerOverUiIncludesTheFrameTheTouchEnds) {
  picture("Panel", {0, 0}, {100, 100});
  down({50, 50});
  EXPECT_TRUE(events.isPointerOverUI(0));
  EXPECT_FALSE(events.isPointerOverUI(1));
  // The answer follows where the finger is now, not what it pressed.
  moveTo({500, 500});
  EXPECT_FALSE(events.isPointerOverUI(0));
  moveTo({40, 40});
  up({40, 40});
  EXPECT_TRUE(events.isPointerOverUI(0));
  // The touch still counts in the frame of its release, so code that reacts to the lift can ask;
  // one frame later it is gone.
  frame();
  EXPECT_FALSE(events.isPointerOverUI(0));
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsAtOnce) {
  button("Ahead", {0, 0}, {100, 100});
  button("Horn", {200, 0}, {100, 100});
  input.pointerDown(0, 50, 50);
  input.pointerDown(1, 250, 50);
  frame();
  EXPECT_EQ(events.pressedObject(0)->name(), "Ahead");
  EXPECT_EQ(events.pressedObject(1)->name(), "Horn");
  // Lifted in the opposite order to the presses: each finger keeps its own pressed object, and the
  // clicks come in the order of the releases.
  up({250, 50}, 1);
  up({50, 50}, 0);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Horn", "Ahead"}));
}

TEST_F(EventSystemTest, AScriptClickByNameGoesThroughTheInputLikeAFinger) {
  screen.setSize(1280, 720);
  // An inactive element with the same name, made first. The lookup has to pass over it, or the tap
  // would land where nothing can be clicked.
  SceneObject& hidden = picture("LC_Next", {0, 0}, {300, 100});
  hidden.setActive(false);
  button("LC_Next", {900, 500}, {300, 100});
  SceneObject* target = engine::findUiElement(world, "LC_Next");
  ASSERT_NE(target, nullptr);
  // The centre comes back in screen pixels, ready for tap(): y is (500 + 50) * 2/3 = 366.667.
  glm::vec2 p = *engine::uiCentre(*target);
  EXPECT_NEAR(p.x, 700.0f, 1e-3f);  // (900 + 150) * 2/3
  EXPECT_NEAR(p.y, 366.667f, 1e-3f);
  tap(p);
  EXPECT_EQ(clicks, std::vector<std::string>{"LC_Next"});
}

TEST_F(EventSystemTest, AHandlerThatHidesItsPanelStopsFurtherEvents) {
  SceneObject& panel = picture("Panel", {0, 0}, {100, 100});
  record(panel, "panel");
  // The panel hides itself during the press. The press is still recorded, but the release and
  // click that would follow must no longer reach it.
  panel.getComponent<EventTrigger>()->add(EventTriggerType::PointerDown,
                                          [&](const PointerEventData&) { panel.setActive(false); });
  tap({50, 50});
  EXPECT_EQ(got, std::vector<std::string>{"panel:down@50,50"});
}

}  // namespace
