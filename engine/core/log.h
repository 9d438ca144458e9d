#pragma once
// Free-text diagnostic lines. They go to standard error and to any attached sink (the trace);
// the log can be switched off for the rest of the process.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

void log(std::string_view text);
// A fault a developer must see (a scene built with a name nothing knows): written like a log line, but also
// while the log is switched off, which a game may do for the rest of its run.
void logError(std::string_view text);

class Log {
 public:
  using Sink = std::function<void(std::string_view)>;
  // Replaces the extra sink (the trace); standard error always receives lines while enabled.
  static void setSink(Sink sink);
  static void setEnabled(bool enabled);
  static bool enabled();
  // Standard error can be silenced on its own (tests, quiet runs); the sink still receives lines.
  static void setStderr(bool on);
};

}  // namespace engine
