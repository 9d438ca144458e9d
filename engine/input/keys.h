#pragma once
// Keys and mouse buttons the game and the window speak of, with names for scripts and settings.
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Up, Down, Left, Right,
  Space, Enter, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl,
  // The device's back key (a phone's back button; the window maps its own choice of key to it).
  Back,
  // A pause key: the keyboard's Pause key, and what the window makes of a controller's Start button.
  Pause,
};
// clang-format on
inline constexpr int kKeyCount = static_cast<int>(Key::Pause) + 1;

enum class MouseButton { Left, Right, Middle };
inline constexpr int kMouseButtonCount = 3;

// Lower-case names: "a".."z", "0".."9", "up", "down", "left", "right", "space", "enter", "escape", "tab",
// "backspace", "leftshift", "rightshift", "leftcontrol", "rightcontrol", "back", "pause".
std::string_view keyName(Key key);
// Case-insensitive; nullopt for a name that is no key.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
