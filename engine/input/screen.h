#pragma once
// The screen the game draws to: its size in pixels (origin bottom left) and how long it may stay on idle.
// Headless runs keep the default size; the window sets the size it actually has.
#include <glm/vec2.hpp>

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;
  // Sleep timeout meaning "keep the screen awake" (the window then disables the screensaver).
  static constexpr int kNeverSleep = -1;
  // Sleep timeout meaning "whatever the device is set to" (the default).
  static constexpr int kSystemSetting = -2;

  int width() const { return width_; }
  int height() const { return height_; }
  glm::vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // A size that is not positive is refused with a log line and the old size stays.
  bool setSize(int width, int height);

  // Seconds of inactivity before the screen may dim, kNeverSleep or kSystemSetting.
  int sleepTimeout() const { return sleepTimeout_; }
  // Below kSystemSetting is refused with a log line.
  bool setSleepTimeout(int seconds);

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  int sleepTimeout_ = kSystemSetting;
};

}  // namespace engine
