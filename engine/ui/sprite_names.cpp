/*
 * Resolves a loosely written sprite name to one of a fixed set of canonical names. The name is
 * normalised, looked up whole, then by ever shorter tails after each underscore; the first hit
 * wins. The name list and alias table are built once, on first use, and handed out by reference
 * after that.
 */
#include "engine/ui/sprite_names.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace engine {
namespace {

const std::vector<std::string>& canonical() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v = {
        "panel",    "panel_outline", "button",      "card",         "pill",          "bar",
        "shadow",   "glow",          "circle",      "dot",          "ring",          "triangle",
        "square",   "diamond",       "flag",        "star",         "heart",         "plus",
        "minus",    "radar",         "marker_spot", "marker_shark", "marker_finish", "marker_player",
        "compass",  "needle",        "wheel",       "lever",        "handle",        "slider_track",
        "arrow_up", "arrow_down",    "arrow_left",  "arrow_right",  "lock",          "coin",
        "fish",     "anchor",        "anchor_up",   "horn",         "pause",         "play",
        "home",     "retry",         "close",       "check",        "sound_on",      "sound_off",
        "shark",    "video",         "gift",        "bolt",         "gear",          "question",
        "spinner",  "calendar",      "boat",        "lucky_wheel",  "prize_wheel",
    };
    // lookup() binary-searches this list, so it must be sorted; the literal above is grouped by
    // kind.
    std::sort(v.begin(), v.end());
    return v;
  }();
  return names;
}

// Each value must itself be a canonical name, since lookup() returns it without checking it again.
// std::less<> lets find() take a string_view without building a string.
const std::map<std::string, std::string, std::less<>>& aliases() {
  static const std::map<std::string, std::string, std::less<>> a = {
      {"arrow", "arrow_right"},    {"next", "arrow_right"},
      {"back", "arrow_left"},      {"x", "close"},
      {"tick", "check"},           {"speaker", "sound_on"},
      {"mute", "sound_off"},       {"settings", "gear"},
      {"help", "question"},        {"track", "slider_track"},
      {"knob", "handle"},          {"round", "circle"},
      {"sound", "sound_on"},       {"bar_rounded", "bar"},
      {"compass_rose", "compass"}, {"rose", "compass"},
      {"player", "marker_player"}, {"marker_default", "dot"},
      {"rounded", "panel"},        {"frame", "panel_outline"},
  };
  return a;
}

// Matching is exact, so the caller passes a normalised name. Canonical names are tried before
// aliases.
std::string lookup(std::string_view n) {
  const auto& names = canonical();
  if (std::binary_search(names.begin(), names.end(), n)) return std::string(n);
  if (auto it = aliases().find(n); it != aliases().end()) return it->second;
  return {};
}

}  // namespace

std::string normaliseSpriteName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char ch : name) {
    if (ch == '-' || ch == ' ') ch = '_';
    // The cast matters for bytes above 127: tolower is undefined for a negative char.
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  }
  return out;
}

// The longest tail is tried first, so "icon_sound_off" gives "sound_off" before "off" is looked
// at. "Throttle-Track" becomes "throttle_track", misses whole, then its tail "track" is an alias
// for "slider_track". A trailing underscore leaves an empty tail, which matches nothing.
std::string canonicalSpriteName(std::string_view name) {
  std::string n = normaliseSpriteName(name);
  if (std::string found = lookup(n); !found.empty()) return found;
  // "btn_pause", "icon_coin": the last word names the sprite.
  for (std::size_t cut = n.find('_'); cut != std::string::npos; cut = n.find('_', cut + 1))
    if (std::string found = lookup(std::string_view(n).substr(cut + 1)); !found.empty()) return found;
  return {};
}

const std::vector<std::string>& spriteNames() {
  return canonical();
}

}  // namespace engine
