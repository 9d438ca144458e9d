/*
 * Turns a script's text into a list of commands, checking the whole text before the first command
 * can run. Each line is split into words, matched to a row of the table of forms, checked for its
 * number of arguments and then for their values. The first bad line ends the parse with its number
 * and a message. Names of objects and keys are taken as written, since only the running game can
 * tell whether they exist.
 */
#include "app/script/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace trawler::app {
namespace {

using Kind = ScriptCommand::Kind;

// Splits at runs of white space, so indentation and double blanks vanish and a blank line gives an
// empty list.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool number(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  // The whole word must be used up: "1.5" passes, while "1.5s" stops at the "s" and fails.
  // from_chars also reads "inf" and "nan", which isfinite turns away. On failure `out` may already
  // have been changed.
  return ec == std::errc() && p == e && std::isfinite(out);
}

struct CommandForm {
  const char* word;
  Kind kind;
  // Counts leave out the command word itself; a maxArgs of -1 sets no upper limit.
  int minArgs, maxArgs;
  const char* usage;
};

// A new command needs a row here and a case in parseScript's switch, or its arguments are never
// stored.
const CommandForm kForms[] = {
    {"wait", Kind::Wait, 1, 1, "wait SECONDS"},
    {"frames", Kind::Frames, 1, 1, "frames N"},
    {"click", Kind::Click, 1, 1, "click NAME"},
    {"press", Kind::Press, 1, 1, "press NAME"},
    {"release", Kind::Release, 1, 1, "release NAME"},
    {"pointer", Kind::Pointer, 3, 3, "pointer down|move|up X Y"},
    {"axis", Kind::Axis, 2, 2, "axis NAME VALUE"},
    {"key", Kind::Key, 1, 2, "key NAME [down|up]"},
    {"host", Kind::Host, 2, -1, "host OBJECT METHOD [ARG]"},
    {"autopilot", Kind::Autopilot, 1, 1, "autopilot on|off"},
    {"text", Kind::Text, 1, 1, "text NAME"},
    {"active", Kind::Active, 1, 1, "active NAME"},
    {"pose", Kind::Pose, 1, 1, "pose NAME"},
    {"screenshot", Kind::Screenshot, 1, 1, "screenshot FILE"},
    {"quit", Kind::Quit, 0, 0, "quit"},
};

// The host's argument is the rest of the line after OBJECT and METHOD, so it may hold blanks.
std::string restAfter(const std::string& line, int skipWords) {
  // Walks the characters instead of joining words, which would shrink inner blanks. With three
  // words skipped, "host Shop paid  a  b " gives "a  b": the ends are trimmed, the middle is kept.
  std::size_t i = 0;
  for (int w = 0; w < skipWords; ++w) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  std::size_t end = line.size();
  while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  return line.substr(i, end - i);
}

}  // namespace

// Empty text gives an empty script, which is a success; only a bad line gives no script. `error`
// may be null.
std::optional<Script> parseScript(const std::string& text, ScriptError* error) {
  Script script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Captures the line counter by reference, so an error names the line being read, counted from 1.
  auto fail = [&](std::string message) {
    if (error) *error = ScriptError{lineNo, std::move(message)};
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // getline leaves the carriage return of a file with Windows line ends.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = raw;
    // A '#' starts a comment, except inside a host argument, which is taken whole.
    std::vector<std::string> w = words(line);
    // The words are split once before the comment is cut, because the first word decides whether
    // '#' may be cut. The cut needs no blank before it: "click A#1" becomes "click A".
    if (!w.empty() && w[0] != "host") {
      if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
      w = words(line);
    } else if (!w.empty() && w[0].front() == '#') {
      continue;
    }
    // Blank and comment lines stop here, after being counted, so error numbers still match the
    // file.
    if (w.empty()) continue;

    const CommandForm* form = nullptr;
    for (const CommandForm& s : kForms)
      if (w[0] == s.word) form = &s;
    if (!form) return fail("unknown command '" + w[0] + "'");
    int args = static_cast<int>(w.size()) - 1;
    if (args < form->minArgs || (form->maxArgs >= 0 && args > form->maxArgs))
      return fail("'" + w[0] + "' takes: " + form->usage);

    ScriptCommand c;
    c.kind = form->kind;
    c.line = lineNo;
    switch (c.kind) {
      case Kind::Wait:
        if (!number(w[1], c.number) || c.number < 0)
          return fail("wait: '" + w[1] + "' is not a number of seconds");
        break;
      case Kind::Frames:
        // Comparing with the floor refuses "2.5" but lets "1e3" through as 1000; zero is allowed.
        if (!number(w[1], c.number) || c.number < 0 || c.number != std::floor(c.number))
          return fail("frames: '" + w[1] + "' is not a whole number of frames");
        break;
      case Kind::Click:
      case Kind::Press:
      case Kind::Release:
      case Kind::Text:
      case Kind::Active:
      case Kind::Pose:
      case Kind::Screenshot:
        c.name = w[1];
        break;
      case Kind::Pointer:
        c.name = w[1];
        if (c.name != "down" && c.name != "move" && c.name != "up")
          return fail("pointer: '" + c.name + "' is not down, move or up");
        if (!number(w[2], c.x)) return fail("pointer: '" + w[2] + "' is not a number");
        if (!number(w[3], c.y)) return fail("pointer: '" + w[3] + "' is not a number");
        break;
      case Kind::Axis:
        c.name = w[1];
        if (!number(w[2], c.number)) return fail("axis: '" + w[2] + "' is not a number");
        break;
      case Kind::Key:
        c.name = w[1];
        c.method = w.size() > 2 ? w[2] : "tap";
        if (c.method != "down" && c.method != "up") {
          if (w.size() > 2) return fail("key: '" + w[2] + "' is not down or up");
        }
        break;
      case Kind::Host:
        c.name = w[1];
        c.method = w[2];
        // Taken from the raw line to keep its blanks and any '#'. Without a fourth word the
        // argument stays unset, and EngineTarget::host delivers an empty string.
        if (w.size() > 3) c.argument = restAfter(raw, 3);
        break;
      case Kind::Autopilot:
        if (w[1] != "on" && w[1] != "off") return fail("autopilot: say on or off, not '" + w[1] + "'");
        c.on = w[1] == "on";
        break;
      case Kind::Quit:
        break;
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

}  // namespace trawler::app
