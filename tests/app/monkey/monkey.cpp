// The seeded monkey: random taps, drags, keys, throttle and host answers over the real program, headless,
// across every scene, with the process quit and started again on the same save. A seed fixes everything: the
// scripts, the scenes the runs start in, the program's own seeds and the device's clock (a day and hour of
// 2026–27, later for each restart), so a failing seed replays to the same trace on any day
// (docs/reliability.md).
//
//   trawler_monkey --trawler PATH [--seconds S | --seed N] [--out DIR] [--replay-check]
//
// --seconds S: seeds 1, 2, 3 … until S seconds of wall time have gone; --seed N: that seed alone.
// --replay-check: runs the first seed a second time and compares the traces.
// Exit 0 when every run ended cleanly (exit code 0, an exit event, no error event, no sanitizer report).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/monkey/hot_spots.h"

namespace fs = std::filesystem;
using nlohmann::json;
using trawler::monkey::Playground;

namespace {

struct Options {
  std::string trawler;
  double seconds = 0;
  long seed = 0;
  std::string out = (fs::temp_directory_path() / "trawler-monkey").string();
  bool replayCheck = false;
};

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : rng_(seed) {}
  int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool chance(double p) { return real(0, 1) < p; }
  template <class T>
  const T& of(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(range(0, static_cast<int>(v.size()) - 1))];
  }

 private:
  std::mt19937_64 rng_;
};

std::string fixed(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

// One process's script: about `seconds` of game time of random input.
std::string makeScript(Dice& d, const Playground& p, double seconds) {
  std::ostringstream s;
  double t = 0;
  const std::vector<std::string> odd = {"",    "1",      "-1",           "0",
                                        "yes", "成都市", "{\"code\":0}", std::string(300, 'x')};
  while (t < seconds) {
    const int kind = d.range(0, 99);
    if (kind < 35 && !p.spots.empty()) {  // a tap on a button of some scene
      const auto& spot = d.of(p.spots);
      s << "pointer down " << fixed(spot.x) << ' ' << fixed(spot.y) << "\nframes 1\npointer up "
        << fixed(spot.x) << ' ' << fixed(spot.y) << '\n';
      t += 2.0 / 60;
    } else if (kind < 45) {  // a tap anywhere
      const double x = d.real(0, p.width), y = d.real(0, p.height);
      s << "pointer down " << fixed(x) << ' ' << fixed(y) << "\nframes 1\npointer up " << fixed(x) << ' '
        << fixed(y) << '\n';
      t += 2.0 / 60;
    } else if (kind < 57) {  // a drag, often from a button (the steering wheel, the showcase)
      double x = d.real(0, p.width), y = d.real(0, p.height);
      if (!p.spots.empty() && d.chance(0.5)) {
        x = d.of(p.spots).x;
        y = d.of(p.spots).y;
      }
      s << "pointer down " << fixed(x) << ' ' << fixed(y) << '\n';
      for (int i = d.range(1, 12); i > 0; --i) {
        x += d.real(-150, 150);
        y += d.real(-150, 150);
        s << "pointer move " << fixed(x) << ' ' << fixed(y) << '\n';
      }
      s << "pointer up " << fixed(x) << ' ' << fixed(y) << '\n';
      t += 14.0 / 60;
    } else if (kind < 62) {
      s << "key back\n";
      t += 1.0 / 60;
    } else if (kind < 75) {
      s << "axis Vertical " << fixed(d.real(-1.2, 1.2)) << '\n';
    } else if (kind < 85 && !p.answers.empty()) {  // the host calls back, sometimes with nonsense
      const auto& a = d.of(p.answers);
      s << "host " << a.object << ' ' << a.method;
      if (a.method != "RVCallBack" || d.chance(0.3)) s << ' ' << d.of(odd);
      s << '\n';
      if (d.chance(0.1)) s << "host Nobody " << a.method << '\n';
    } else if (kind < 95) {
      const double w = d.real(0.05, d.chance(0.2) ? 8.0 : 1.5);
      s << "wait " << fixed(w) << '\n';
      t += w;
    } else {
      const int n = d.range(1, 30);
      s << "frames " << n << '\n';
      t += n / 60.0;
    }
  }
  return s.str();
}

// The trace less what depends on the machine and the wall clock, the part a replay must repeat.
std::string normalised(const fs::path& file) {
  std::ifstream in(file);
  std::string line, out;
  while (std::getline(in, line)) {
    json e = json::parse(line, nullptr, false);
    if (e.is_discarded()) {
      out += "<not JSON> " + line + '\n';
      continue;
    }
    if (e.value("event", "") == "exit") {
      e.erase("wall_seconds");
      e.erase("peak_rss_kb");
    }
    out += e.dump() + '\n';
  }
  return out;
}

struct RunResult {
  bool clean = true;
  std::string why;
  int processes = 0;
  long frames = 0;
  std::string trace;  // the normalised traces of every process, in order
};

// Finds sanitizer reports in a run's standard error.
bool sanitizerReport(const fs::path& err) {
  std::ifstream in(err);
  std::string line;
  while (std::getline(in, line))
    if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
        line.find("ERROR: LeakSanitizer") != std::string::npos ||
        line.find("runtime error:") != std::string::npos)
      return true;
  return false;
}

RunResult runSeed(const Options& o, const Playground& p, long seed, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  Dice d(static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ull + 1);
  RunResult r;
  const fs::path prefs = dir / "prefs.sqlite3";
  const int processes = d.range(3, 6);
  constexpr std::int64_t kHourMs = 3'600'000;
  constexpr std::int64_t kFirstDayMs = 1'767'225'600'000;  // 2026-01-01 00:00 UTC
  std::int64_t deviceMs = kFirstDayMs + d.range(0, 400) * 24 * kHourMs + d.range(0, 23) * kHourMs;
  for (int i = 0; i < processes; ++i) {
    // The first process starts as the game does; later ones anywhere, as a player coming back would not,
    // but a restart on any scene's save is what the save must stand.
    const std::string scene = i == 0 ? p.scenes.front() : d.of(p.scenes);
    const std::string script = makeScript(d, p, d.real(8, 30));
    const fs::path scriptFile = dir / ("run" + std::to_string(i) + ".script");
    const fs::path traceFile = dir / ("run" + std::to_string(i) + ".jsonl");
    const fs::path errFile = dir / ("run" + std::to_string(i) + ".stderr");
    std::ofstream(scriptFile) << script;
    deviceMs += d.range(0, 30) * kHourMs;  // a player comes back within a day or so
    const std::string cmd = "'" + o.trawler + "' --headless --seed " + std::to_string(seed * 100 + i) +
                            " --device-time " + std::to_string(deviceMs) + " --device-utc-offset 28800" +
                            " --scene '" + scene + "' --prefs '" + prefs.string() + "' --settings '" +
                            (dir / "none.json").string() + "' --script '" + scriptFile.string() +
                            "' --trace '" + traceFile.string() + "' 2>'" + errFile.string() + "'";
    const int status = std::system(cmd.c_str());
    ++r.processes;
    const std::string trace = normalised(traceFile);
    r.trace += "# process " + std::to_string(i) + " in " + scene + '\n' + trace;
    std::string why;
    if (!WIFEXITED(status))
      why = "ended by signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : -1);
    else if (WEXITSTATUS(status) != 0)
      why = "exit code " + std::to_string(WEXITSTATUS(status));
    else if (trace.find("\"event\":\"exit\"") == std::string::npos)
      why = "no exit event";
    else if (trace.find("\"event\":\"error\"") != std::string::npos)
      why = "an error event";
    else if (sanitizerReport(errFile))
      why = "a sanitizer report";
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line))
      if (line.find("\"event\":\"exit\"") != std::string::npos)
        r.frames += json::parse(line).value("frames", 0L);
    if (!why.empty()) {
      r.clean = false;
      r.why = "process " + std::to_string(i) + " (scene " + scene + "): " + why + "; see " + dir.string();
      return r;
    }
  }
  return r;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--trawler")
      o.trawler = next();
    else if (a == "--seconds")
      o.seconds = std::atof(next().c_str());
    else if (a == "--seed")
      o.seed = std::atol(next().c_str());
    else if (a == "--out")
      o.out = next();
    else if (a == "--replay-check")
      o.replayCheck = true;
    else
      return false;
  }
  return !o.trawler.empty() && (o.seconds > 0) != (o.seed > 0);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(
        stderr,
        "usage: trawler_monkey --trawler PATH (--seconds S | --seed N) [--out DIR] [--replay-check]\n");
    return 2;
  }
  const Playground p = trawler::monkey::discoverPlayground();
  std::printf("monkey: %zu scenes, %zu buttons, %zu host answers\n", p.scenes.size(), p.spots.size(),
              p.answers.size());
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };

  long seeds = 0, processes = 0, frames = 0;
  std::string firstTrace;
  const long firstSeed = o.seed > 0 ? o.seed : 1;
  for (long seed = firstSeed;; ++seed) {
    const RunResult r = runSeed(o, p, seed, fs::path(o.out) / ("seed-" + std::to_string(seed)));
    ++seeds;
    processes += r.processes;
    frames += r.frames;
    if (!r.clean) {
      std::printf("monkey: seed %ld failed: %s\nreplay: trawler_monkey --trawler %s --seed %ld\n", seed,
                  r.why.c_str(), o.trawler.c_str(), seed);
      return 1;
    }
    if (seed == firstSeed) {
      firstTrace = r.trace;
      std::ofstream(fs::path(o.out) / ("seed-" + std::to_string(seed)) / "trace.txt") << r.trace;
    } else {
      fs::remove_all(fs::path(o.out) / ("seed-" + std::to_string(seed)));
    }
    if (o.seed > 0 || elapsed() >= o.seconds) break;
  }
  if (o.replayCheck) {
    const RunResult again = runSeed(o, p, firstSeed, fs::path(o.out) / "replay");
    if (!again.clean || again.trace != firstTrace) {
      std::ofstream(fs::path(o.out) / "replay" / "trace.txt") << again.trace;
      std::printf("monkey: seed %ld did not replay to the same trace (compare %s and %s)\n", firstSeed,
                  (fs::path(o.out) / ("seed-" + std::to_string(firstSeed)) / "trace.txt").c_str(),
                  (fs::path(o.out) / "replay" / "trace.txt").c_str());
      return 1;
    }
    std::printf("monkey: seed %ld replayed to the same trace (%zu bytes)\n", firstSeed, firstTrace.size());
  }
  std::printf(
      "[ figures  ] monkey: %ld seeds, %ld processes on their saves, %ld frames (%.0f s of game), %.0f s, "
      "0 crashes\n",
      seeds, processes, frames, frames / 60.0, elapsed());
  return 0;
}
