#pragma once
// Sprites drawn from their names, so that no scene needs an image file. Each is white or grey (the image's
// colour tints it; the coin alone keeps its gold and the compass its red north), antialiased, with nine-slice
// borders where it is a panel.
//
// Names (case and the separators '-', ' ' do not matter; aliases in brackets):
//   panels      panel (rounded), card (rimmed, with its drop shadow), panel_outline (frame), button, pill, bar (bar_rounded), shadow, glow
//   shapes      circle (round), dot, ring, triangle, square, diamond, flag, star, heart, plus, minus
//   radar       radar, marker_spot, marker_shark, marker_finish, marker_player (player), marker_default,
//               compass (compass_rose, rose), needle
//   controls    wheel, lever, handle (knob), slider_track (track), arrow_up, arrow_down, arrow_left,
//               arrow_right (arrow, next), back
//   icons       lock, coin, fish, anchor, anchor_up, horn, pause, play, home, retry, close (x), check (tick),
//               sound_on (sound, speaker), sound_off (mute), shark, video, gift, bolt, gear (settings),
//               question (help), spinner, calendar, boat, lucky_wheel,
//               prize_wheel (eight segments, the first centred at the top)
// A name whose part after one or more leading words joined by '_' is one of these (btn_pause, icon_coin,
// throttle_track) takes that sprite. Any other name gets the plain rounded panel.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/gl/rgba_image.h"

namespace engine::gl {

struct Sprite {
  std::string name;      // the canonical name it was drawn for ("panel" for an unknown one)
  RgbaImage image;
  glm::vec4 border{0.0f};  // left, bottom, right, top, in pixels of the image, for nine-slicing
  float unitsPerPixel = 0.5f;  // canvas units one image pixel of a border covers (drawn at twice the size)
  bool known = true;
};

// Lower case, with '-' and ' ' read as '_'.
std::string normaliseSpriteName(std::string_view name);
// The canonical sprite a name draws; empty when the name is unknown (it then draws as "panel").
std::string canonicalSpriteName(std::string_view name);
Sprite makeSprite(std::string_view name);
const std::vector<std::string>& spriteNames();

}  // namespace engine::gl
