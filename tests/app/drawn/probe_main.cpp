// drawn_probe: the windowed runner with the game's scenes and the drawn tests' own ("DrawnHarbour"), for the
// drawn runs under Xvfb and the drawing benchmark. The same script driver and trace as the program.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/game_scenes.h"
#include "app/script/script.h"
#include "app/script/trace.h"
#include "app/window_run.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/runtime/engine.h"
#include "tests/app/drawn/harbour_scene.h"

// Order matters here: options, script, trace, engine, scenes, then the run. Returns 2 for a script
// that cannot be used or an unknown scene, otherwise the code that runWindowed gives.
int main(int argc, char** argv) {
  CLI::App cli{"drawn_probe: a scene of the game drawn in a window, driven by a script"};
  std::string scene{trawler::drawn::kHarbourScene}, scriptFile, traceFile, font;
  std::uint64_t seed = 1;
  int fps = 60, width = 1280, height = 720, samples = -1;
  double renderScale = 0.0;
  long frames = -1;
  bool noVsync = false, benchReport = false, fullscreen = false;
  cli.add_option("--scene", scene, "The scene to start in");
  cli.add_option("--script", scriptFile, "The script to run");
  cli.add_option("--trace", traceFile, "Where the trace goes (default: standard output with a script)");
  cli.add_option("--seed", seed, "Seed of the random generator");
  cli.add_option("--fps", fps, "Frames per second of a scripted run")->check(CLI::Range(1, 1000));
  cli.add_option("--frames", frames, "Stop after this many frames");
  cli.add_option("--width", width, "Window width");
  cli.add_option("--height", height, "Window height");
  cli.add_option("--render-scale", renderScale,
                 "The 3D view's share of the resolution (0: the renderer chooses)")
      ->check(CLI::Range(0.0, 1.0));
  cli.add_option("--samples", samples, "Multisampling of the frame (0: off; default: the renderer chooses)")
      ->check(CLI::Range(-1, 16));
  cli.add_option("--font", font, "A font file for the text");
  cli.add_flag("--fullscreen", fullscreen, "Start in full screen");
  cli.add_flag("--no-vsync", noVsync, "Do not wait for the display between frames (benchmarks)");
  cli.add_flag("--bench-report", benchReport,
               "Print frames, seconds and frames per second to standard error");
  CLI11_PARSE(cli, argc, argv);

  std::optional<trawler::app::Script> script;
  if (!scriptFile.empty()) {
    std::ifstream in(scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    trawler::app::ScriptError err;
    // One branch covers a file that could not be read and a script that does not parse; in the
    // first case parseScript is not called.
    if (!in || !(script = trawler::app::parseScript(text.str(), &err))) {
      std::fprintf(stderr, "drawn_probe: %s line %d: %s\n", scriptFile.c_str(), err.line,
                   err.message.c_str());
      return 2;
    }
  }
  // A named file wins; without one the trace goes to standard output when there is a script, and
  // nowhere otherwise.
  std::FILE* traceOut = traceFile.empty() ? (script ? stdout : nullptr) : std::fopen(traceFile.c_str(), "w");
  trawler::app::Trace trace(traceOut);
  // The sink holds a reference to trace, so it is taken off again before trace goes away.
  engine::Log::setSink([&](std::string_view line) { trace.emit("log", {{"text", std::string(line)}}); });

  engine::EngineOptions eo;
  eo.headless = false;
  eo.soundDevice = [] { return engine::openAudioBackend(); };
  eo.fps = fps;
  eo.prefsInMemory = true;
  eo.seed = seed;
  eo.host = engine::HostKind::Script;
  eo.settings.values.windowWidth = width;
  eo.settings.values.windowHeight = height;
  eo.settings.values.fullscreen = fullscreen;
  eo.settings.values.fontFile = font;
  eo.settings.values.renderScale = renderScale;
  int code = 0;
  {
    // The inner block ends the engine before the trace file is closed. The clock functions given
    // to trace refer to this engine's world, so emit nothing after the block.
    engine::Engine eng(std::move(eo));
    engine::World& world = eng.world();
    trace.setClock([&] { return world.clock().frameCount(); },
                   [&] { return world.clock().preciseUnscaledTime(); });
    // Hooked up before loadSceneNow, so that the first scene is traced too.
    world.onSceneLoaded([&](const engine::SceneInfo& s) { trace.emit("scene", {{"name", s.name}}); });
    trawler::app::registerGameScenes(world);
    trawler::drawn::registerHarbourScene(world);
    // Both sets of scenes are registered by now, so --scene may name one of the game's or the
    // harbour.
    if (!world.loadSceneNow(scene)) {
      std::fprintf(stderr, "drawn_probe: there is no scene named '%s'\n", scene.c_str());
      return 2;
    }
    trawler::app::WindowRunOptions wo;
    wo.window = trawler::app::windowOptionsFrom(eng.settings().values);
    wo.window.title = "Trawler (drawn probe)";
    wo.window.vsync = !noVsync;
    wo.samples = samples;
    wo.frameLimit = frames;
    wo.autopilotSwitch = trawler::app::autopilotSwitch(eng);
    if (script) {
      // Points into the optional declared outside the block, which therefore outlives the run.
      // Without a script neither pointer is set, though log, scene and exit lines still go to
      // trace.
      wo.script = &*script;
      wo.trace = &trace;
    }
    std::string why;
    // Taken after the engine is built and the scene is loaded, so the reported time leaves these
    // out but includes all that runWindowed does.
    const auto start = std::chrono::steady_clock::now();
    code = trawler::app::runWindowed(eng, wo, &why);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (code == trawler::app::kNoDisplayExitCode) std::fprintf(stderr, "drawn_probe: %s\n", why.c_str());
    // Reported only for a run that ended well. The rate is an average over the whole run: 600
    // frames in 10 seconds print 60.0.
    if (benchReport && code == 0)
      std::fprintf(stderr, "frames %llu wall_seconds %.3f fps %.1f\n",
                   static_cast<unsigned long long>(eng.framesRun()), wall,
                   static_cast<double>(eng.framesRun()) / wall);
    // Must stay inside the block, since it reads the engine's frame count and the trace's clock
    // reads its world.
    trace.emit("exit", {{"code", code}, {"frames", eng.framesRun()}});
    engine::Log::setSink(nullptr);
  }
  // Closes only a file opened here; standard output is left open.
  if (traceOut && traceOut != stdout) std::fclose(traceOut);
  return code;
}
