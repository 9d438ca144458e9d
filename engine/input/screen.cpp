/*
 * Checks new screen settings before storing them: a refused call logs, returns false and leaves
 * the old value.
 */
#include "engine/input/screen.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

bool Screen::setSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log("Screen: refused size " + std::to_string(width) + " x " + std::to_string(height) +
        " (both must be positive); keeping " + std::to_string(width_) + " x " + std::to_string(height_));
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

bool Screen::setSleepTimeout(int seconds) {
  // One comparison covers the special values too: -2, -1 and 0 upwards pass, -3 is refused.
  if (seconds < kSystemSetting) {
    log("Screen: refused sleep timeout " + std::to_string(seconds) +
        " (seconds >= 0, -1 for never, -2 for the device's setting)");
    return false;
  }
  sleepTimeout_ = seconds;
  return true;
}

}  // namespace engine
