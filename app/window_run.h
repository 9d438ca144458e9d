#pragma once
// The game in a window: the windowed frame loop over the engine, with the OpenGL renderer in place of the
// null one. Interactively the frame time is measured (capped at 1/3 s) and the loop waits while the window
// is minimised or hidden, so game time stands still without touching the time scale. With a script the
// frames are exactly 1 / fps as headless, so a script does the same in a window and headless, and its
// `screenshot FILE` lines write real pictures.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/window.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/settings.h"

namespace trawler::app {

struct Script;
class Trace;

// Returned when there is no display to open a window on (or no OpenGL 3.3 there): the caller says so in one
// line and plays headless instead. Nothing has run on the engine then.
inline constexpr int kNoDisplayExitCode = 3;

struct WindowRunOptions {
  engine::WindowOptions window;
  const Script* script = nullptr;  // drives the run; needs `trace`
  Trace* trace = nullptr;
  long frameLimit = -1;  // stop after this many frames (negative: until the window closes)
  bool autopilot = false;
  std::function<std::string(bool)> autopilotSwitch;
  int samples = -1;  // multisampling of the frame (negative: the renderer chooses)
  // Called once the window is open, before the first frame: the input devices register their event handler
  // on the window, and may take the screenshot call for a key of their own.
  struct Opened {
    engine::Window& window;
    std::function<void()> screenshot;  // writes the last frame into screenshotFolder, logging the file
  };
  std::function<void(const Opened&)> onWindowOpen;
  // Called before the window closes, for what must go while SDL is still up (the input devices' state).
  std::function<void()> onWindowClose;
  // Once a frame, after the frame's events and before the engine's frame, with the frame's length.
  std::function<void(float)> beforeFrame;
  // F12 writes a screenshot; false when the input devices map that key themselves (through
  // Opened::screenshot).
  bool screenshotKey = true;
  // Where F12 writes its pictures; empty: $XDG_DATA_HOME/trawler/screenshots (~/.local/share/... when unset).
  std::filesystem::path screenshotFolder;
};

// Window size and full screen from the settings (the command-line flags already folded in).
engine::WindowOptions windowOptionsFrom(const engine::SettingsValues& settings);

// Runs until the window closes, the script ends or quits, or the frame limit; returns the exit code (the
// script's with a script, else 0), or kNoDisplayExitCode with the reason in `noDisplay`.
int runWindowed(engine::Engine& engine, const WindowRunOptions& options, std::string* noDisplay = nullptr);

}  // namespace trawler::app
