#pragma once
// A world with a screen, the input and the event system wired as the engine owner wires them, one
// canvas, and helpers to add elements and to touch the screen the way a finger does.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ui_testing {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    world.services().screen = &screen;
    world.services().input = &input;
    world.services().events = &events;
    world.stages().pointerEvents = &events;
    canvasObject = &world.createObject("Canvas");
    canvas = &canvasObject->addComponent<engine::Canvas>();
  }
  // The objects go while the services they may reach are still there.
  ~UiFixture() override { world.clear(); }

  // An element under `parent` (the canvas by default) whose rect has its bottom-left corner at `at` and
  // the given size, in canvas units.
  engine::SceneObject& element(const std::string& name, glm::vec2 at, glm::vec2 size,
                               engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = world.createObject(name, parent ? parent : canvasObject);
    auto& r = o.addComponent<engine::RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return o;
  }
  engine::SceneObject& picture(const std::string& name, glm::vec2 at, glm::vec2 size,
                               engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = element(name, at, size, parent);
    o.addComponent<engine::Image>();
    return o;
  }

  // One frame as the engine runs it: device events into this frame's input, then the world's frame.
  void frame() {
    input.beginFrame();
    world.frame(1.0f / 60.0f);
  }
  void down(glm::vec2 p, int id = 0) {
    input.pointerDown(id, p.x, p.y);
    frame();
  }
  void moveTo(glm::vec2 p, int id = 0) {
    input.pointerMove(id, p.x, p.y);
    frame();
  }
  void up(glm::vec2 p, int id = 0) {
    input.pointerUp(id, p.x, p.y);
    frame();
  }
  void tap(glm::vec2 p) {
    down(p);
    up(p);
  }

  engine::World world;
  engine::Screen screen;
  engine::Input input;
  engine::EventSystem events{world, input};
  engine::SceneObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace ui_testing
