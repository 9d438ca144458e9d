#pragma once
// Runs a parsed script against a target, frame by frame, writing answers and errors to the trace.
#include "app/script/script.h"
#include "app/script/script_target.h"
#include "app/script/trace.h"

namespace trawler::app {

class ScriptDriver {
 public:
  ScriptDriver(ScriptTarget& target, Trace& trace) : target_(target), trace_(trace) {}
  // Returns the exit code: 0 when the script ran to its end or quit, 2 on a script error.
  int run(const Script& script);

 private:
  bool step(const ScriptCommand& c);  // false: error already reported
  void frames(long n);
  bool error(const ScriptCommand& c, const std::string& message);

  ScriptTarget& target_;
  Trace& trace_;
  glm::vec2 lastPress_{0.0f};
  bool quit_ = false;
};

}  // namespace trawler::app
