/*
 * Writes each line to standard error first and then to the sink, under switches held in one
 * process-wide state.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
  Log::Sink sink;
  bool enabled = true;
  bool toStderr = true;
};
// Built on first use, so a line logged from another file's static initialiser finds it ready.
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

namespace {
void write(const LogState& s, std::string_view text) {
  if (s.toStderr) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.sink) s.sink(text);
}
}  // namespace

void log(std::string_view text) {
  if (state().enabled) write(state(), text);
}

// Skips the enabled switch but still obeys toStderr.
void logError(std::string_view text) {
  write(state(), text);
}

void Log::setSink(Sink sink) {
  state().sink = std::move(sink);
}
void Log::setEnabled(bool on) {
  state().enabled = on;
}
bool Log::enabled() {
  return state().enabled;
}
void Log::setStderr(bool on) {
  state().toStderr = on;
}

}  // namespace engine
