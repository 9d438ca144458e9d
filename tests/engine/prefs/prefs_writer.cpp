// The kill test's child: `prefs_writer FILE FIRST` opens the preference store at FILE and runs the
// steps of kill_plan.h from FIRST on, for ever. Once a step's set (or commit) has returned it
// writes "<step>\n" to standard output, which the test reads through a pipe, so everything the
// test has read was stored before the kill. Anything unexpected goes to standard error with a
// non-zero exit, which the test reports.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/prefs/preference_store.h"
#include "kill_plan.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: prefs_writer FILE FIRST\n");
    return 2;
  }
  // Never outlive the test that started us.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() == 1) return 2;

  std::string notice;
  auto store = engine::PreferenceStore::open(argv[1], &notice);
  if (!notice.empty() || !store->fileBacked()) {
    std::fprintf(stderr, "prefs_writer: opening: %s\n", notice.c_str());
    return 3;
  }
  std::string error;
  store->setErrorListener([&](const std::string& e) { error = e; });
  for (std::int64_t step = std::atoll(argv[2]);; ++step) {
    if (!prefs_kill::apply(*store, step)) {
      std::fprintf(stderr, "prefs_writer: step %lld: %s\n", static_cast<long long>(step), error.c_str());
      return 4;
    }
    const std::string line = std::to_string(step) + "\n";
    // One write() of a short line to a pipe is atomic: the test reads whole lines only.
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 5;
  }
}
