#pragma once
// The names an image's sprite can take, shared by the headless check of a built scene and the OpenGL side
// that draws them (engine/render/gl/sprite_factory.h), so both agree on what a name means.
//
// Names (case and the separators '-', ' ' do not matter; aliases in brackets):
//   panels      panel (rounded), card (rimmed, with its drop shadow), panel_outline (frame), button, pill,
//               bar (bar_rounded), shadow, glow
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
// throttle_track) takes that sprite. Any other name is unknown: a scene that asks for it is reported when it
// is built (engine/runtime/sprite_check.h), and the window draws it as the plain rounded panel.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Lower case, with '-' and ' ' read as '_'.
std::string normaliseSpriteName(std::string_view name);
// The canonical sprite a name draws; empty when the name is unknown.
std::string canonicalSpriteName(std::string_view name);
// Every canonical name, in alphabetical order.
const std::vector<std::string>& spriteNames();

}  // namespace engine
