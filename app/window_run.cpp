#include "app/window_run.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/engine_target.h"
#include "app/script/script_driver.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/gl/gl_renderer.h"

namespace trawler::app {
namespace {

constexpr double kMaxFrameSeconds = 1.0 / 3.0;
constexpr int kSuspendedWaitMs = 100;

// Bodies that interpolate are drawn between their last two physics steps, and their children with them.
glm::mat4 interpolatedDrawMatrix(const engine::SceneObject& o) {
  for (const engine::SceneObject* a = &o; a; a = a->parent()) {
    const auto* body = a->getComponent<engine::RigidBody>();
    if (!body || !body->interpolate || !body->isActiveAndEnabled()) continue;
    const engine::RigidBody::Pose pose = body->drawPose();
    const glm::mat4 drawn = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation) *
                            glm::scale(glm::mat4(1.0f), a->transform().lossyScale());
    if (a == &o) return drawn;
    return drawn * a->transform().worldToLocal() * o.transform().localToWorld();
  }
  return o.transform().localToWorld();
}

std::filesystem::path defaultScreenshotFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (data && *data) {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
  }
  return base / "trawler" / "screenshots";
}

std::string timestampName() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, "trawler-%Y%m%d-%H%M%S", &local);
  return buf;
}

// The script driver's target in a window: every frame pumps the window's events, draws and is shown.
class WindowTarget : public EngineTarget {
 public:
  WindowTarget(engine::Engine& e, long frameLimit, engine::Window& window, engine::gl::GlRenderer& renderer,
               bool fixedFrames, std::function<void(float)> beforeFrame)
      : EngineTarget(e, frameLimit),
        engine_(e),
        window_(window),
        renderer_(renderer),
        fixed_(fixedFrames),
        beforeFrame_(std::move(beforeFrame)) {
    last_ = Clock::now();
    // The last frame is shown only when the next one first draws into the window: until the swap it can
    // still be read back (F12 while pumping, or a script's screenshot after the frame), and a software
    // renderer finishes it while the next frame's game work and first passes go on.
    renderer_.setBeforeWindowDraw([this] {
      if (unshown_) window_.swap(), unshown_ = false;
    });
  }
  ~WindowTarget() override { renderer_.setBeforeWindowDraw(nullptr); }

  void runFrame() override {
    window_.pumpEvents();
    if (!fixed_) {
      // Minimised or hidden: wait for the window to come back; the time away is not game time.
      while (window_.suspended() && !window_.closeRequested()) {
        window_.waitEvents(kSuspendedWaitMs);
        last_ = Clock::now();
      }
    }
    if (window_.closeRequested()) return;
    syncScreen();
    float dt = engine_.fixedFrameDelta();
    if (!fixed_) {
      const auto now = Clock::now();
      dt = static_cast<float>(std::min(std::chrono::duration<double>(now - last_).count(), kMaxFrameSeconds));
      last_ = now;
    }
    if (beforeFrame_) beforeFrame_(dt);
    engine_.frame(dt);
    unshown_ = true;
  }

  std::string screenshot(const std::string& file) override {
    std::string why;
    if (!renderer_.screenshot(file, &why)) return why;
    return {};
  }

  bool finished() const override { return window_.closeRequested() || EngineTarget::finished(); }

  void syncScreen() {
    const glm::ivec2 size = window_.drawableSize();
    engine::Screen& screen = engine_.screen();
    if (size.x > 0 && size.y > 0 && (screen.width() != size.x || screen.height() != size.y))
      screen.setSize(size.x, size.y);
    window_.keepAwake(screen.sleepTimeout() == engine::Screen::kNeverSleep);
  }

 private:
  using Clock = std::chrono::steady_clock;
  engine::Engine& engine_;
  engine::Window& window_;
  engine::gl::GlRenderer& renderer_;
  bool fixed_;
  std::function<void(float)> beforeFrame_;
  Clock::time_point last_;
  bool unshown_ = false;
};

// A software renderer allocates and frees its per-frame scene (bins, vertices, staging copies) every frame.
// With glibc's defaults the freed top of the heap goes back to the kernel and the larger blocks are mapped
// and unmapped each time, so every frame pays to fault the same pages in again. Keeping them costs a few
// megabytes and saves about a sixth of a drawn frame there.
void keepFrameMemory() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

}  // namespace

engine::WindowOptions windowOptionsFrom(const engine::SettingsValues& s) {
  engine::WindowOptions w;
  w.width = s.windowWidth;
  w.height = s.windowHeight;
  w.fullscreen = s.fullscreen;
  return w;
}

int runWindowed(engine::Engine& engine, const WindowRunOptions& options, std::string* noDisplay) {
  std::string why;
  std::unique_ptr<engine::Window> window = engine::Window::open(options.window, &why);
  if (!window) {
    if (noDisplay) *noDisplay = why;
    return kNoDisplayExitCode;
  }
  keepFrameMemory();
  engine::gl::GlRenderer* gl = nullptr;
  try {
    engine::gl::GlRendererOptions ro;
    ro.fontFile = engine.settings().values.fontFile;
    ro.samples = options.samples;
    ro.renderScale = static_cast<float>(engine.settings().values.renderScale);
    auto renderer = std::make_unique<engine::gl::GlRenderer>(engine.world(), ro);
    gl = renderer.get();
    renderer->setDrawMatrixSource(interpolatedDrawMatrix);
    engine.setRenderer(std::move(renderer));
  } catch (const std::exception& e) {
    if (noDisplay) *noDisplay = std::string("cannot draw in the window: ") + e.what();
    return kNoDisplayExitCode;
  }

  const std::filesystem::path folder =
      options.screenshotFolder.empty() ? defaultScreenshotFolder() : options.screenshotFolder;
  auto screenshot = [gl, folder] {
    // Two presses within a second keep both pictures.
    const std::string stem = timestampName();
    std::filesystem::path file = folder / (stem + ".png");
    for (int n = 2; std::filesystem::exists(file); ++n)
      file = folder / (stem + "-" + std::to_string(n) + ".png");
    std::string err;
    if (gl->screenshot(file, &err))
      engine::log("screenshot: " + file.string());
    else
      engine::log("screenshot: " + err);
  };
  if (options.screenshotKey)
    window->addEventHandler([screenshot](const SDL_Event& e) {
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshot();
    });
  if (options.onWindowOpen) options.onWindowOpen({*window, screenshot});

  int code = 0;
  {
    const bool scripted = options.script && options.trace;
    WindowTarget target(engine, options.frameLimit, *window, *gl, scripted, options.beforeFrame);
    target.autopilotSwitch = options.autopilotSwitch;
    target.syncScreen();
    if (options.autopilot) {
      if (std::string no = target.autopilot(true); !no.empty()) engine::log("autopilot: " + no);
    }
    if (scripted) {
      ScriptDriver driver(target, *options.trace);
      code = driver.run(*options.script);
    } else {
      while (!target.finished()) target.runFrame();
    }
  }
  if (options.onWindowClose) options.onWindowClose();
  // The renderer's GL objects go while the window's context is still there.
  engine.setRenderer(nullptr);
  window.reset();
  return code;
}

}  // namespace trawler::app
