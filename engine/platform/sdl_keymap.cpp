/*
 * Translates a scancode into the engine's key, by arithmetic for letters and the digits 1 to 9 and
 * by a switch for the rest. It keeps no state, so a press and its release give the same key.
 */
#include "engine/platform/sdl_keymap.h"

namespace engine {

std::optional<Key> keyFromScancode(SDL_Scancode sc) {
  // Depends on Key listing its letters in order without gaps, as SDL does: D lies 3 after A and
  // becomes Key::A + 3. The digits below need the same.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  // SDL numbers the top row 1 .. 9, then 0.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
  switch (sc) {
    case SDL_SCANCODE_0:
      return Key::Digit0;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Enter;
    // Both Enter keys share one engine key, so Input cannot tell them apart.
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    // The phone's back key where SDL reports one (an Android build's back button).
    case SDL_SCANCODE_AC_BACK:
      return Key::Back;
    case SDL_SCANCODE_PAUSE:
      return Key::Pause;
    default:
      // keyEvent passes such a key back as unused, apart from F12.
      return std::nullopt;
  }
}

}  // namespace engine
