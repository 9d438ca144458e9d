#pragma once
// A HUD radar built by hand: a canvas, a 200 × 100 panel (unequal sides, so the axes cannot be confused)
// centred on the screen with its "__RadarLayer" and an inactive default marker template, the boat tagged
// "Player" and the main camera. The radar's static registry is emptied around every test; log lines are
// collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/navigation/binnacle_script.h"
#include "game/navigation/binnacle_tracked_object_script.h"
#include "tests/support/log_capture.h"

namespace trawler::test {

class RadarFixture : public ::testing::Test {
 protected:
  RadarFixture() {
    world = std::make_unique<engine::World>();
    world->services().screen = &screen;
  }

  ~RadarFixture() override { world.reset(); }

  // The scene, in the order a level builds it: boat and camera, the HUD with the radar, then `extra`.
  template <class Extra>
  void build(Extra extra) {
    engine::World::CreationBatch batch(*world);
    engine::SceneObject& b = world->createObject("Boat");
    b.setTag("Player");
    boat = &b.transform();
    world->createObject("Main Camera").setTag("MainCamera");

    engine::SceneObject& canvas = world->createObject("HUD");
    canvas.addComponent<engine::Canvas>();
    engine::SceneObject& p = world->createObject("Radar", &canvas);
    auto& rect = p.addComponent<engine::RectTransform>();
    rect.sizeDelta = {200.0f, 100.0f};
    panel = &p;
    engine::SceneObject& l = world->createObject(BinnacleScript::kRadarLayerName, &p);
    l.addComponent<engine::RectTransform>().stretchToParent();
    layer = &l.transform();

    engine::SceneObject& holder = world->createObject("Templates", &p);
    holder.setActive(false);
    engine::SceneObject& t = world->createObject("defaulMarkerImage", &holder);
    t.addComponent<engine::RectTransform>().sizeDelta = {16.0f, 16.0f};
    defaultMarker = &t.addComponent<engine::Image>();
    defaultMarker->sprite = "marker_default";

    radar = &p.addComponent<BinnacleScript>();
    radar->defaulMarkerImage = defaultMarker;
    extra();
  }
  void build() {
    build([] {});
  }

  engine::SceneObject& tracked(const std::string& name, glm::vec3 position) {
    engine::SceneObject& o = world->createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BinnacleTrackedObjectScript>();
    return o;
  }

  // One frame, then the layout pass the drawing stage runs, so positions are read as they are drawn.
  void frame() {
    world->frame(1.0f / 60.0f);
    engine::layoutCanvases(*world);
  }

  std::vector<const RadarObject*> entriesOf(const engine::SceneObject& owner) const {
    std::vector<const RadarObject*> out;
    for (const RadarObject& e : BinnacleScript::radarMarkers(*world))
      if (e.owner.get() == &owner) out.push_back(&e);
    return out;
  }

  engine::Image* markerOf(const engine::SceneObject& owner) {
    auto entries = entriesOf(owner);
    return entries.size() == 1 ? entries[0]->icon.get() : nullptr;
  }

  // The marker's offset from the radar's centre, in screen pixels.
  glm::vec2 offsetOf(const engine::SceneObject& owner) {
    engine::Image* icon = markerOf(owner);
    if (!icon) {
      ADD_FAILURE() << "no single marker for " << owner.name();
      return glm::vec2(0.0f);
    }
    glm::vec3 d = icon->transform().position() - layer->position();
    return {d.x, d.y};
  }

  bool logged(std::string_view text) const {
    return std::any_of(logLines.begin(), logLines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  engine::Screen screen;
  std::unique_ptr<engine::World> world;
  engine::Transform* boat = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::Transform* layer = nullptr;
  engine::Image* defaultMarker = nullptr;
  BinnacleScript* radar = nullptr;
  testing_support::LogCapture captured;
  std::vector<std::string>& logLines = captured.lines;
};

}  // namespace trawler::test
