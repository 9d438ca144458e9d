#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, and the event pump that hands every
// SDL event to the handlers registered on it (the input devices register one; the window keeps what is its
// own: closing, resizing, minimising and the full-screen key F11).
//
// One window per process, on the main thread. SDL's video subsystem lives as long as the window.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Trawler";
  int width = 1280;  // window size in screen coordinates; not positive falls back to 1280 × 720
  int height = 720;
  bool fullscreen = false;  // desktop full screen
  bool vsync = true;
  bool resizable = true;
  int minWidth = 320;
  int minHeight = 240;
};

class Window {
 public:
  using EventHandler = std::function<void(const SDL_Event&)>;

  // Whether a video display can be opened at all (SDL_Init(SDL_INIT_VIDEO) works): false with the reason
  // when there is none, for example an X11 session without DISPLAY. Leaves SDL as it found it.
  static bool displayAvailable(std::string* why);
  // Opens the window and makes its GL context current. Null with the reason when the display, the window or
  // a 3.3 core context cannot be had.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handlers see every event, in registration order, after the window has taken its own share.
  int addEventHandler(EventHandler handler);
  void removeEventHandler(int id);

  // Takes every pending event; returns the number taken.
  int pumpEvents();
  // Sleeps until an event arrives or the time runs out, then pumps (the loop's wait while minimised).
  void waitEvents(int timeoutMs);

  bool closeRequested() const { return closeRequested_; }
  void requestClose() { closeRequested_ = true; }
  // Minimised or hidden: nothing is seen, so the loop waits and game time stands still.
  bool suspended() const;

  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool on);
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  bool vsync() const { return vsync_; }
  // Swap interval 1 (or 0); false when the driver refuses.
  bool setVsync(bool on);

  // In screen coordinates (where mouse events are) and in pixels (what is drawn; larger on high-DPI screens).
  glm::ivec2 windowSize() const;
  glm::ivec2 drawableSize() const;
  // Keeps the screensaver off while the game asks the screen never to sleep.
  void keepAwake(bool on);

  void swap();
  SDL_Window* sdlWindow() const { return window_; }
  // The GL driver's name, for the log and the benchmark report.
  std::string glRendererName() const;

 private:
  Window() = default;
  void handleOwn(const SDL_Event& e);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool closeRequested_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool awake_ = false;
  int nextHandler_ = 1;
  struct Handler {
    int id;
    EventHandler fn;
  };
  std::vector<Handler> handlers_;
};

}  // namespace engine
