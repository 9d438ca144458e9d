#pragma once
// SDL's physical keys (scancodes) to the engine's keys. Scancodes name a key by its place on the keyboard,
// so W/A/S/D steer from the same four keys on every layout.
#include <SDL.h>

#include <optional>

#include "engine/input/keys.h"

namespace engine {

// nullopt for a key the engine has no name for (function keys, the keypad, ...).
std::optional<Key> keyFromScancode(SDL_Scancode scancode);

}  // namespace engine
