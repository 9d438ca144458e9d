#pragma once
// Where things must be on a drawn frame, worked out by running the same scene headless for the same number
// of frames (a scripted windowed run steps exactly 1 / fps, as headless does) and reading the layout and the
// main camera's projection: the HUD clock's rect and colour, the boat's projected box, points of open
// water, the radar with its minimap and markers, and every HUD rect (so the 3D checks stay off the HUD).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tests/app/drawn/picture_checks.h"

namespace trawler::drawn {

struct SceneNames {
  std::string clock = "Time_text";     // the HUD clock's label
  std::string boat = "tag:Player";     // the player's boat ("tag:" or an object name)
  std::string radar = "Radar";         // the radar panel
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
};

// Throws std::runtime_error when the scene does not exist.
Expectations expect(const std::string& scene, long frames, glm::ivec2 screen, const SceneNames& names);

}  // namespace trawler::drawn
