/*
 * Opens one SDL window with an OpenGL context and passes SDL's event queue on to registered
 * handlers. open() builds the object step by step, and the destructor undoes the window and
 * context it finds. Each pumped event goes through handleOwn() first, so the close flag and
 * full-screen state are current when the handlers see it. The mode setters record what SDL
 * accepted, not what was asked for.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kFallbackWidth = 1280;
constexpr int kFallbackHeight = 720;

// An empty variable counts as unset. SDL_VIDEODRIVER is enough by itself, so a driver that needs
// no display server still gets past.
bool environmentHasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x && *x) || (wayland && *wayland) || (driver && *driver);
}

}  // namespace

bool Window::displayAvailable(std::string* why) {
  if (!environmentHasDisplay()) {
    if (why) *why = "no display (DISPLAY is not set)";
    return false;
  }
  // If video is already up, neither the start nor the stop below runs, so an open window keeps its
  // subsystem.
  const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = std::string("no display (") + SDL_GetError() + ")";
    return false;
  }
  if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return std::unique_ptr<Window>();
  };
  if (!environmentHasDisplay()) {
    if (error) *error = "no display (DISPLAY is not set)";
    return nullptr;
  }
  // The game decides about the screensaver itself (keepAwake), not SDL's default of always off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");

  std::unique_ptr<Window> w(new Window());
  // SDL applies these attributes when it creates the window and the context, so they have to be
  // set before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The cameras draw into the renderer's own framebuffers; the window only takes the composed picture and the
  // HUD, so it needs no depth of its own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  // Each side falls back separately: 0 x 600 opens as 1280 x 600.
  int width = options.width > 0 ? options.width : kFallbackWidth;
  int height = options.height > 0 ? options.height : kFallbackHeight;
  if (width != options.width || height != options.height)
    log("window: size " + std::to_string(options.width) + " x " + std::to_string(options.height) +
        " is not usable; opening " + std::to_string(width) + " x " + std::to_string(height));
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
  if (!w->window_) {
    // The destructor stops video only when window_ is set, so this path has to balance the
    // SDL_InitSubSystem itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot open a window");
  }
  SDL_SetWindowMinimumSize(w->window_, options.minWidth, options.minHeight);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    // Copied before reset(), whose destructor makes SDL calls that may replace the message. That
    // destructor also stops video here.
    std::string why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    w.reset();
    if (error) *error = why;
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->setVsync(options.vsync);
  if (options.fullscreen) w->setFullscreen(true);
  w->keepAwake(false);
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

int Window::addEventHandler(EventHandler handler) {
  // Ids count up and are not reused, so a stale id cannot remove a newer handler.
  int id = nextHandler_++;
  handlers_.push_back({id, std::move(handler)});
  return id;
}

void Window::removeEventHandler(int id) {
  std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void Window::handleOwn(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == SDL_GetWindowID(window_))
        closeRequested_ = true;
      break;
    case SDL_KEYDOWN:
      // A held key sends repeated key-downs; without this test the mode would flip back and forth
      // until release.
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
      break;
    default:
      break;
  }
}

int Window::pumpEvents() {
  SDL_Event e;
  int n = 0;
  while (SDL_PollEvent(&e)) {
    ++n;
    handleOwn(e);
    // A handler may add or remove handlers; walk a snapshot.
    std::vector<Handler> now = handlers_;
    // A handler removed during this event may still be called for it, and one added starts with
    // the next. Whatever a handler captures must therefore outlive the event being delivered.
    for (const Handler& h : now) h.fn(e);
  }
  return n;
}

void Window::waitEvents(int timeoutMs) {
  // The null pointer leaves the event in the queue, so pumpEvents() still delivers it to the
  // handlers.
  if (SDL_WaitEventTimeout(nullptr, timeoutMs)) pumpEvents();
}

bool Window::suspended() const {
  Uint32 f = SDL_GetWindowFlags(window_);
  return (f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::setFullscreen(bool on) {
  // On failure fullscreen_ keeps its old value, so the next toggle tries the same switch again.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log(std::string("window: cannot switch full screen ") + (on ? "on" : "off") + ": " + SDL_GetError());
    return;
  }
  fullscreen_ = on;
}

bool Window::setVsync(bool on) {
  bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
  vsync_ = ok ? on : false;
  if (!ok && on) log(std::string("window: the driver refuses vsync: ") + SDL_GetError());
  return ok;
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::keepAwake(bool on) {
  // SDL's own state is compared too, because awake_ starts false whatever SDL is doing:
  // keepAwake(false) at the end of open() still enables a screensaver that SDL has off.
  if (on == awake_ && on == !SDL_IsScreenSaverEnabled()) return;
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
  awake_ = on;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
}

std::string Window::glRendererName() const {
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get) return "unknown";
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* s = get(kGlRenderer);
  return s ? reinterpret_cast<const char*>(s) : "unknown";
}

}  // namespace engine
