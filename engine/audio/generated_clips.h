#pragma once
// The game's sounds, described on first request, rendered when first played and shared afterwards, so the
// game ships no audio assets and a run that plays none renders none:
// "engine" (seamless low hum), "horn", "blast" (crash explosion), "gameover" (short falling jingle), "coin",
// "click", "splash" and "ambience" (seamless sea).
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class GeneratedClips {
 public:
  // The clip of that name, built once per process (thread-safe). Unknown names log an error and give null,
  // which every source treats as "no clip" and plays nothing.
  static AudioClipPtr get(std::string_view name);
  static const std::vector<std::string_view>& names();
};

}  // namespace engine
