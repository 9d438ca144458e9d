// trawler: the game in a window, or headless, driven by a script (docs/scripting.md).
//
// Built twice from this file: `trawler` runs headless and links no window, drawing, font or sound library;
// asked for a window, it hands its command line to `trawler-window` beside it (TRAWLER_WINDOWED), which
// opens one, or says there is no display and plays the headless demo.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/demo/account.h"
#include "app/demo/tour.h"
#include "app/engine_target.h"
#include "app/game_scenes.h"
#include "app/script/script.h"
#include "app/script/script_driver.h"
#include "app/script/trace.h"
#include "app/settings_flags.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/data_folder.h"
#include "engine/runtime/engine.h"
#include "game/scenes/test/driver_test_scenes.h"
#if TRAWLER_WINDOWED
#include "app/window_run.h"
#include "engine/audio/openal_backend.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/window.h"
#else
#include "app/window_program.h"
#endif

namespace {

using trawler::app::Trace;
using Json = Trace::Json;

struct Options {
  bool headless = false;
  bool demo = false;
  std::string scene;
  std::string script;
  std::string trace;
  std::string prefs;
  std::string settingsFile;
  std::optional<std::uint64_t> seed;
  int fps = 60;
  long frames = -1;
  bool benchReport = false;
  bool autopilot = false;
  std::optional<std::int64_t> deviceTime;
  int deviceUtcOffset = 0;
  std::string host;
};

long peakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

#if TRAWLER_WINDOWED
// The windowed run: the window's events feed the engine's input (mouse, touch, keys, controller), F12 and the
// script's `screenshot` write PNG files of the frame.
int runInWindow(engine::Engine& eng, const engine::SettingsValues& sv, const trawler::app::Script* script,
                Trace& trace, long frames, bool autopilot) {
  auto input = std::make_unique<engine::SdlInputState>();
  trawler::app::WindowRunOptions wo;
  wo.window = trawler::app::windowOptionsFrom(sv);
  wo.script = script;
  wo.trace = &trace;
  wo.frameLimit = frames;
  wo.autopilot = autopilot;
  wo.autopilotSwitch = trawler::app::autopilotSwitch(eng);
  wo.screenshotKey = false;  // the input layer maps F12 itself
  wo.onWindowOpen = [&](const trawler::app::WindowRunOptions::Opened& opened) {
    input->windowSize = glm::vec2(opened.window.windowSize());
    std::string why;
    if (!input->startControllers(&why)) engine::log("controllers: " + why);
    input->onScreenshot = opened.screenshot;
    opened.window.addEventHandler([&](const SDL_Event& e) {
      return engine::handleSdlEvent(e, *input, eng.input(), eng.world(), eng.screen());
    });
  };
  wo.beforeFrame = [&](float dt) { engine::updateSdlInput(*input, eng.input(), eng.world(), dt); };
  wo.onWindowClose = [&] { input.reset(); };  // while SDL is still up
  std::string why;
  int code = trawler::app::runWindowed(eng, wo, &why);
  if (code == trawler::app::kNoDisplayExitCode) std::fprintf(stderr, "trawler: %s\n", why.c_str());
  return code;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Trawler: a 3D fishing-boat game. Headless runs are driven by a script (docs/scripting.md).",
               "trawler"};
  cli.set_version_flag("--version", "trawler " TRAWLER_VERSION);
  Options o;
  cli.add_flag("--headless", o.headless, "Run without a window or a sound device");
  cli.add_flag("--demo", o.demo,
               "Play a tour of the game headless: through the menus to the first level, which the autopilot "
               "plays to its end, without touching the saved game; then tell what happened");
  cli.add_option("--scene", o.scene, "Start in this scene instead of build index 0");
  cli.add_option("--script", o.script, "Run the commands of this script file");
  cli.add_option("--trace", o.trace,
                 "Write the JSON Lines trace here (default: standard output with a script)");
  cli.add_option("--prefs", o.prefs, "The preference store's SQLite file");
  cli.add_option("--settings", o.settingsFile,
                 "The settings file (default: $XDG_CONFIG_HOME/trawler/settings.json)");
  cli.add_option("--seed", o.seed, "Seed of the random generator (default: the clock)");
  cli.add_option(
      "--device-time", o.deviceTime,
      "Pin the device's clock at this moment, in milliseconds since 1970 UTC; it then runs with the "
      "frames (default: the real clock)");
  cli.add_option("--device-utc-offset", o.deviceUtcOffset,
                 "With --device-time: the device's offset from UTC in seconds east (default 0)")
      ->check(CLI::Range(-14 * 3600, 14 * 3600));
  cli.add_option("--fps", o.fps, "Headless frames per second (each frame is exactly 1/fps)")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_flag("--bench-report", o.benchReport,
               "Print frames, wall seconds and peak memory to standard error");
  cli.add_flag("--autopilot", o.autopilot, "Let the autopilot play the running level");
  const trawler::app::SettingFlags settingFlags(cli);
  cli.add_option("--host", o.host,
                 "The host application: none, dev or script (default: script with a script, else dev)")
      ->check(CLI::IsMember({"none", "dev", "script"}));
  CLI11_PARSE(cli, argc, argv);

  // The game's data; without it, one line says where it was sought.
  if (engine::DataFolderSearch data = engine::findDataFolder(); !data.found) {
    std::fprintf(stderr, "trawler: %s\n", data.problem().c_str());
    return 1;
  }

  const auto wallStart = std::chrono::steady_clock::now();

  // Settings: the file, then the flags, which win.
  std::vector<std::string> problems;
  engine::Settings settings = engine::Settings::load(
      o.settingsFile.empty() ? engine::Settings::defaultPath() : std::filesystem::path(o.settingsFile),
      &problems);
  auto& sv = settings.values;
  settingFlags.applyTo(sv);

  // A window unless asked for a headless run; without a display, one line says so and the headless demo
  // plays.
  bool windowed = !o.headless && !o.demo;
#if TRAWLER_WINDOWED
  if (windowed) {
    std::string why;
    if (!engine::Window::displayAvailable(&why)) {
      std::fprintf(stderr, "trawler: %s; playing the headless demo instead.\n", why.c_str());
      windowed = false;
      o.demo = true;
    }
  }
#else
  if (windowed) {
    // Returns only when the windowed program could not be started.
    const std::string why = trawler::app::runWindowProgram(argv);
    std::fprintf(stderr, "trawler: %s; playing the headless demo instead.\n", why.c_str());
    windowed = false;
    o.demo = true;
  }
#endif

  // The trace: a file, or standard output when a script runs.
  std::FILE* traceOut = nullptr;
  if (!o.trace.empty()) {
    traceOut = std::fopen(o.trace.c_str(), "w");
    if (!traceOut) {
      std::fprintf(stderr, "trawler: cannot write the trace file %s\n", o.trace.c_str());
      return 2;
    }
  } else if (!o.script.empty()) {
    traceOut = stdout;
  }
  Trace trace(traceOut);
  trawler::app::DemoAccount account;

  engine::Log::setSink([&](std::string_view line) { trace.emit("log", Json{{"text", std::string(line)}}); });
  for (const std::string& p : problems) engine::log(p);

  engine::EngineOptions eo;
  eo.headless = !windowed;
  // The demo's progress is its own: the player's saved game is neither read nor changed.
  eo.prefsInMemory = o.demo && o.prefs.empty();
  eo.fps = o.fps;
  if (!o.prefs.empty()) eo.prefsFile = o.prefs;
  eo.seed = o.seed;
  if (o.deviceTime) eo.deviceTime = engine::EngineOptions::DeviceTime{*o.deviceTime, o.deviceUtcOffset};
  eo.settings = settings;
#if TRAWLER_WINDOWED
  eo.soundDevice = [] { return engine::openAudioBackend(); };
#endif
  std::string hostKind = o.host.empty() ? (o.script.empty() ? "dev" : "script") : o.host;
  eo.host = hostKind == "none"     ? engine::HostKind::None
            : hostKind == "script" ? engine::HostKind::Script
                                   : engine::HostKind::Development;
  eo.hostListener = [&](const std::string& method, const std::vector<std::string>& args) {
    trace.emit("host", Json{{"method", method}, {"args", args}});
  };
  int code = 0;
  {
    engine::Engine eng(std::move(eo));
    engine::World& world = eng.world();
    trace.setClock([&] { return world.clock().frameCount(); },
                   [&] { return world.clock().preciseUnscaledTime(); });
    world.gameEvents().listen([&](const engine::GameEvent& e) { trace.emit(e); });
    world.onSceneLoaded([&](const engine::SceneInfo& s) {
      trace.emit("scene", Json{{"name", s.name}, {"index", s.index}});
      account.sceneLoaded(s.name);
    });
    eng.prefs().setWriteListener([&](const engine::PreferenceStore::Write& w) {
      if (w.isInt)
        trace.emit("pref", Json{{"key", w.key}, {"type", "int"}, {"value", w.intValue}});
      else
        trace.emit("pref", Json{{"key", w.key}, {"type", "string"}, {"value", w.stringValue}});
    });

    trawler::app::registerGameScenes(world);
    trawler::registerTestScenes(world);

    std::optional<trawler::app::Script> script;
    if (!o.script.empty()) {
      std::string text;
      if (!readFile(o.script, text)) {
        trace.emit("error", Json{{"line", 0}, {"message", "cannot read the script file " + o.script}});
        std::fprintf(stderr, "trawler: cannot read the script file %s\n", o.script.c_str());
        code = 2;
      } else {
        trawler::app::ScriptError err;
        script = trawler::app::parseScript(text, &err);
        if (!script) {
          trace.emit("error", Json{{"line", err.line}, {"message", err.message}});
          std::fprintf(stderr, "trawler: %s line %d: %s\n", o.script.c_str(), err.line, err.message.c_str());
          code = 2;
        }
      }
    }

    if (code == 0) {
#if TRAWLER_WINDOWED
      // The first scene is laid out for the window it will be shown in: one that takes its places as it
      // starts (a title that slides in) would otherwise keep the default screen's. A full screen's size is
      // known once the window is open, at the first frame.
      if (windowed && !sv.fullscreen) eng.screen().setSize(sv.windowWidth, sv.windowHeight);
#endif
      // The first scene is built before the first frame, so a script's first line already sees it.
      bool started = o.scene.empty()
                         ? (world.scenes().count() > 0 && world.loadSceneNow(world.scenes().nameOf(0)))
                         : world.loadSceneNow(o.scene);
      if (!started) {
        std::fprintf(stderr, "trawler: there is no scene named '%s'\n", o.scene.c_str());
        code = 2;
      }
    }

    if (code == 0) {
      trawler::app::EngineTarget target(eng, o.frames);
      target.autopilotSwitch = trawler::app::autopilotSwitch(eng);
      if (o.autopilot) {
        if (std::string why = target.autopilot(true); !why.empty()) engine::log("autopilot: " + why);
      }
#if TRAWLER_WINDOWED
      if (windowed) {
        code = runInWindow(eng, sv, script ? &*script : nullptr, trace, o.frames, o.autopilot);
      } else
#endif
          if (script) {
        trawler::app::ScriptDriver driver(target, trace);
        code = driver.run(*script);
      } else if (o.demo) {
        if (std::string why = trawler::app::playTour(target, world, account); !why.empty()) {
          account.stopped(why);
          code = 1;
        }
      } else {
        while (!target.finished()) target.runFrame();
      }
    }

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (o.demo) account.print(stdout, world.clock().preciseUnscaledTime(), wall);
    trace.emit("exit", Json{{"code", code},
                            {"frames", eng.framesRun()},
                            {"wall_seconds", wall},
                            {"peak_rss_kb", peakRssKb()}});
    if (o.benchReport)
      std::fprintf(stderr, "frames %llu wall_seconds %.6f peak_rss_kb %ld\n",
                   static_cast<unsigned long long>(eng.framesRun()), wall, peakRssKb());
    engine::Log::setSink(nullptr);
  }
  if (traceOut && traceOut != stdout) std::fclose(traceOut);
  return code;
}
