// A value whose set has returned survives SIGKILL: a child (prefs_writer) runs write-through sets
// and purchases and is killed at random moments, from its start-up (the open and its backup) to
// deep into a run; after each kill the store reopens without a notice, passes PRAGMA quick_check,
// and holds every step the child had reported, plus at most the step it was in (whole or not at
// all: a purchase lands with both of its sets or neither).
//
// TRAWLER_PREFS_KILLS sets the number of kills (default 200; the long run is 1000, see
// docs/reliability.md) and TRAWLER_PREFS_KILL_SEED the random moments (default: new each run,
// printed so a failure can be replayed).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "engine/prefs/preference_backup.h"
#include "engine/prefs/preference_store.h"
#include "kill_plan.h"
#include "prefs_test_support.h"

#ifndef PREFS_WRITER
#error "PREFS_WRITER must name the prefs_writer executable"
#endif

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using prefs_test::RawDb;
using prefs_test::TempDir;
using Clock = std::chrono::steady_clock;

long knob(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end && *end == '\0' && value >= 0 ? value : fallback;
}

// What one child did before it was killed.
struct ChildRun {
  std::int64_t lastReported = -1;                // -1: none
  std::string errors;                            // its standard error
  bool killed = false;                           // ended by our SIGKILL, not on its own
  std::chrono::microseconds firstStepAfter{-1};  // from the start to the first step read; -1: none
};

// Starts prefs_writer on `file` from step `first`, kills it `delay` after its start or, when
// `afterFirstStep`, after its first step has returned, and collects what it said.
ChildRun runAndKill(const fs::path& file, std::int64_t first, std::chrono::microseconds delay,
                    bool afterFirstStep) {
  ChildRun result;
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  const std::string firstText = std::to_string(first);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execl(PREFS_WRITER, PREFS_WRITER, file.c_str(), firstText.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    close(out[0]);
    close(err[0]);
    return result;
  }

  std::string said;
  auto drain = [&](int fd, std::string& into, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;  // closed: the child is gone
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  };
  // Read while waiting, so the child never blocks on a full pipe.
  const auto started = Clock::now();
  auto deadline = started + (afterFirstStep ? std::chrono::seconds(5) : delay);
  bool open = true;
  while (open && Clock::now() < deadline) {
    if (result.firstStepAfter.count() < 0 && said.find('\n') != std::string::npos) {
      result.firstStepAfter = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
      if (afterFirstStep) deadline = Clock::now() + delay;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    open = drain(out[0], said, static_cast<int>(std::max<long long>(0, std::min<long long>(left, 5))));
  }
  kill(pid, SIGKILL);
  while (drain(out[0], said, 1000)) {
  }
  while (drain(err[0], result.errors, 1000)) {
  }
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

  // Whole lines only; each is the next step in order.
  std::size_t start = 0;
  for (std::size_t end; (end = said.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::int64_t step = std::stoll(said.substr(start, end - start));
    EXPECT_EQ(step, result.lastReported < 0 ? first : result.lastReported + 1);
    result.lastReported = step;
  }
  return result;
}

// The store's values of the keys in `like`.
prefs_kill::Model stored(const PreferenceStore& store, const prefs_kill::Model& like) {
  prefs_kill::Model found;
  for (const auto& [key, value] : like) {
    if (!store.hasKey(key)) continue;
    found[key] = value.isInt ? prefs_kill::Value{true, store.getInt(key), {}}
                             : prefs_kill::Value{false, 0, store.getString(key, "(not a string)")};
  }
  return found;
}

std::string quickCheck(const fs::path& file) {
  RawDb raw(file);
  std::string result;
  raw.query("PRAGMA quick_check", [&](const std::string& row) { result += row; });
  return result;
}

TEST(PreferenceKill, EveryReturnedSetSurvivesSigkill) {
  const long kills = knob("TRAWLER_PREFS_KILLS", 200);
  const auto seed = static_cast<std::uint32_t>(knob("TRAWLER_PREFS_KILL_SEED", std::random_device{}()));
  SCOPED_TRACE("TRAWLER_PREFS_KILL_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);

  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  prefs_kill::Model model;  // what the store holds after the last check
  // Every key the plan writes (its steps cycle through them well within 60).
  prefs_kill::Model allKeys;
  for (std::int64_t step = 0; step < 60; ++step) prefs_kill::apply(allKeys, step);

  std::int64_t next = 0;
  std::chrono::microseconds startUp{20'000};  // the child's time to its first step, as measured
  int duringStart = 0;
  int duringBackup = 0;  // the child's open was writing its backup
  int inFlightLanded = 0;
  int freshSaves = 0;
  std::int64_t stepsReported = 0;
  const auto began = Clock::now();
  for (long n = 0; n < kills; ++n) {
    SCOPED_TRACE("kill " + std::to_string(n + 1));
    // Now and then a first run on no save at all, so kills meet the store's creation too.
    if (n % 25 == 0) {
      for (const char* suffix : {"", "-wal", "-shm", "-journal", ".backup", ".backup.tmp"})
        fs::remove(file.string() + suffix);
      model.clear();
      ++freshSaves;
    }
    // Half the kills timed from the start, within the time the child has been taking to its
    // first step (exec, the open and its backup), and a little past; half from the first step:
    // most within 20 ms, some deep into a run, past the -wal's checkpoints.
    const bool afterFirstStep = n % 2 == 1;
    const long long startWindow = startUp.count() * 3 / 2 + 1;
    const long long micros = !afterFirstStep     ? random() % startWindow
                             : random() % 8 == 0 ? 20'000 + random() % 400'000
                                                 : random() % 20'000;
    const ChildRun child = runAndKill(file, next, std::chrono::microseconds(micros), afterFirstStep);
    if (afterFirstStep && child.firstStepAfter.count() > 0)
      startUp = (startUp * 3 + child.firstStepAfter) / 4;
    ASSERT_TRUE(child.killed) << "the writer ended on its own: " << child.errors;
    ASSERT_EQ(child.errors, "");

    // The store as the last reported step left it, and with the step in flight as well.
    prefs_kill::Model reported = model;
    for (std::int64_t s = next; s <= child.lastReported; ++s) prefs_kill::apply(reported, s);
    const std::int64_t inFlight = child.lastReported < 0 ? next : child.lastReported + 1;
    prefs_kill::Model withInFlight = reported;
    prefs_kill::apply(withInFlight, inFlight);
    if (child.lastReported < 0) ++duringStart;
    if (fs::exists(engine::prefs_backup::backupPathOf(file).string() + ".tmp")) ++duringBackup;
    if (child.lastReported >= next) stepsReported += child.lastReported - next + 1;

    ASSERT_EQ(quickCheck(file), "ok");
    std::string notice = "unset";
    {
      auto store = PreferenceStore::open(file, &notice);
      ASSERT_EQ(notice, "");
      ASSERT_TRUE(store->fileBacked());
      const prefs_kill::Model found = stored(*store, allKeys);
      const bool landed = found == withInFlight && !(found == reported);
      ASSERT_TRUE(found == reported || found == withInFlight)
          << "after step " << child.lastReported << " (step " << inFlight << " in flight), the store holds "
          << found.size() << " of the keys, not what the steps stored";
      if (landed) ++inFlightLanded;
      model = found;
      // Both sets of a purchase or neither.
      ASSERT_EQ(found.count("totalCoins"), found.count("TRAINS"));
      if (found.count("totalCoins")) {
        EXPECT_EQ(found.at("TRAINS").s, "1#" + std::to_string(found.at("totalCoins").i));
      }
    }
    std::string reason;
    EXPECT_TRUE(engine::prefs_backup::check(engine::prefs_backup::backupPathOf(file), &reason)) << reason;
    EXPECT_TRUE(prefs_test::filesStartingWith(dir.path(), "prefs.sqlite3.damaged-").empty());
    next = inFlight + 1;
  }
  const auto seconds = std::chrono::duration<double>(Clock::now() - began).count();
  std::cout << "[ figures  ] " << kills << " kills (seed " << seed << ") in " << seconds << " s, start-up "
            << startUp.count() / 1000.0 << " ms: " << duringStart << " before any step returned ("
            << duringBackup << " while writing the backup), " << stepsReported << " steps reported, "
            << inFlightLanded << " with the step in flight stored, " << freshSaves << " on a fresh save\n";
}

}  // namespace
