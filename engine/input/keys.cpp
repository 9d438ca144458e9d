/*
 * Translates between Key values and their names through one table indexed by the enum's value. The
 * way back from a name is a linear search that ignores the case of the input.
 */
#include "engine/input/keys.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// Must stay in the order of Key: a key added in the middle of the enum without its name at the
// same place shifts the names after it.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "a",      "b",    "c",         "d",         "e",          "f",           "g",
    "h",      "i",    "j",         "k",         "l",          "m",           "n",
    "o",      "p",    "q",         "r",         "s",          "t",           "u",
    "v",      "w",    "x",         "y",         "z",          "0",           "1",
    "2",      "3",    "4",         "5",         "6",          "7",           "8",
    "9",      "up",   "down",      "left",      "right",      "space",       "enter",
    "escape", "tab",  "backspace", "leftshift", "rightshift", "leftcontrol", "rightcontrol",
    "back",   "pause"};

// Lowers only the first argument, so the second must already be lower-case, as the table's names
// are.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
  return true;
}

}  // namespace

std::string_view keyName(Key key) {
  return kNames[static_cast<std::size_t>(key)];
}

std::optional<Key> keyFromName(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i)
    if (equalsIgnoringCase(name, kNames[static_cast<std::size_t>(i)])) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine
