#pragma once
// The headless script: one command a line, `#` starts a comment. Parsed whole before anything runs, so a
// bad line stops the run before it starts.
#include <optional>
#include <string>
#include <vector>

namespace trawler::app {

struct ScriptCommand {
  enum class Kind {
    Wait,
    Frames,
    Click,
    Press,
    Release,
    Pointer,
    Axis,
    Key,
    Host,
    Autopilot,
    Text,
    Active,
    Pose,
    Screenshot,
    Quit
  };
  Kind kind;
  int line = 0;
  std::string name;                     // NAME, axis name, OBJECT, FILE, pointer phase, key name
  std::string method;                   // host METHOD; key phase: "tap", "down" or "up"
  std::optional<std::string> argument;  // host ARG (the rest of the line)
  double number = 0.0;                  // seconds, frames, axis value
  double x = 0.0, y = 0.0;              // pointer position
  bool on = false;                      // autopilot
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<ScriptCommand> commands;
};

// Parses a whole script. On the first bad line, returns nullopt and fills `error`.
std::optional<Script> parseScript(const std::string& text, ScriptError* error);

}  // namespace trawler::app
