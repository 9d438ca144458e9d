#pragma once
// Where things must be on a drawn frame, worked out by running the same scene headless for the same number
// of frames (a scripted windowed run steps exactly 1 / fps, as headless does) and reading the layout and the
// main camera's projection: the HUD clock's rect and colour, the boat's projected box, points of open
// water, the radar with its minimap and markers, and every HUD rect (so the 3D checks stay off the HUD).
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "tests/app/drawn/picture_checks.h"

namespace trawler::drawn {

struct SceneNames {
  std::string clock = "Time_text";  // the HUD clock's label
  std::string boat = "tag:Player";  // the player's boat ("tag:" or an object name)
  std::string radar = "Radar";      // the radar panel
  std::string radarLayer = "__RadarLayer";
};

struct Marker {
  std::string name;
  Box box;
  glm::vec3 colour;
};

struct Expectations {
  glm::ivec2 screen{0};
  std::optional<Box> clock;
  glm::vec3 clockColour{1.0f};
  std::optional<Box> boat;
  std::vector<glm::vec2> waterPoints;
  std::optional<Box> radar;
  std::optional<Box> minimap;  // the image inside the radar that shows a camera's texture
  std::vector<Marker> markers;
  std::vector<Box> hud;
  // Points of open water where the boat's shadow and wake lie: beside the hull amidships, and on the wake's
  // arms a few metres astern. Only those in view and off the HUD.
  std::vector<glm::vec2> shadowPoints;
  std::vector<glm::vec2> wakePoints;
  std::vector<glm::vec2> besideWake;  // as far astern, well outside the wake: the water it is compared with
  // Points of sky well above the horizon, off the HUD.
  std::vector<glm::vec2> skyPoints;
};

// Throws std::runtime_error when the scene does not exist. With `autopilot`, the game's autopilot plays from
// the first frame, as a script's "autopilot on" before its first wait.
// The headless engine the expectations are worked out on: the same seed, frame rate, host and screen as the
// drawn run, the game's scenes registered, a store of its own.
std::unique_ptr<engine::Engine> headlessTwin(glm::ivec2 screen);

Expectations expect(const std::string& scene, long frames, glm::ivec2 screen, const SceneNames& names,
                    bool autopilot = false);

}  // namespace trawler::drawn
