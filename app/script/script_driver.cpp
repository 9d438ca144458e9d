/*
 * Plays a parsed script one command at a time, turning each into calls on the target. Pointer and
 * key commands run a frame afterwards, so the game meets them before the next command. Axis, host
 * and autopilot commands run none, so a later command has to advance the game. Probe answers and
 * errors go to the trace, and the first error ends the run.
 */
#include "app/script/script_driver.h"

#include <cmath>

namespace trawler::app {

using Kind = ScriptCommand::Kind;
using Json = Trace::Json;

int ScriptDriver::run(const Script& script) {
  for (const ScriptCommand& c : script.commands) {
    // A target that finishes early is no error: the remaining commands are dropped and the code is
    // still 0.
    if (target_.finished()) break;
    if (!step(c)) return 2;
    if (quit_) break;
  }
  return 0;
}

// Asks finished() before each frame, so a long wait ends with the target; zero or negative `n`
// runs nothing.
void ScriptDriver::frames(long n) {
  for (long i = 0; i < n && !target_.finished(); ++i) target_.runFrame();
}

bool ScriptDriver::error(const ScriptCommand& c, const std::string& message) {
  trace_.emit("error", Json{{"line", c.line}, {"message", message}});
  return false;
}

bool ScriptDriver::step(const ScriptCommand& c) {
  switch (c.kind) {
    case Kind::Wait:
      // Rounds to the nearest frame: at 1/60 s a frame, 0.03 s is 1.8 frames and runs 2, while
      // 0.005 s is 0.3 and runs none.
      frames(std::lround(c.number / target_.frameSeconds()));
      return true;
    case Kind::Frames:
      frames(static_cast<long>(c.number));
      return true;
    case Kind::Click:
    case Kind::Press: {
      std::optional<glm::vec2> at = target_.uiCentre(c.name);
      if (!at) return error(c, "no active UI element named '" + c.name + "'");
      // A tap that something else would take still goes down, as a finger's would; the trace says so.
      if (std::optional<std::string> hit = target_.tapLandsElsewhere(c.name, *at)) {
        Json taker = hit->empty() ? Json(nullptr) : Json(*hit);
        trace_.emit("missed", Json{{"line", c.line}, {"name", c.name}, {"hit", taker}});
      }
      lastPress_ = *at;
      target_.pointer("down", *at);
      frames(1);
      // The release gets a frame of its own, so down and up never fall into the same one.
      if (c.kind == Kind::Click) {
        target_.pointer("up", *at);
        frames(1);
      }
      return true;
    }
    case Kind::Release: {
      // Looked up afresh, as the element may have moved since the press.
      std::optional<glm::vec2> at = target_.uiCentre(c.name);
      // Releasing over an element that has meanwhile gone lifts the finger where it was pressed.
      target_.pointer("up", at ? *at : lastPress_);
      frames(1);
      return true;
    }
    case Kind::Pointer:
      target_.pointer(c.name, glm::vec2(c.x, c.y));
      frames(1);
      return true;
    case Kind::Axis:
      target_.axis(c.name, c.number);
      return true;
    case Kind::Key:
      if (c.name == "back" && c.method == "tap") {
        target_.backKey();
      } else if (std::string why = target_.key(c.name, c.method); !why.empty()) {
        return error(c, why);
      }
      frames(1);
      return true;
    case Kind::Host:
      target_.host(c.name, c.method, c.argument);
      return true;
    case Kind::Autopilot:
      if (std::string why = target_.autopilot(c.on); !why.empty()) return error(c, why);
      return true;
    case Kind::Text: {
      auto t = target_.text(c.name);
      // A missing object and one without a label both read as null; an empty label stays "".
      Json value = (t && *t) ? Json(**t) : Json(nullptr);
      trace_.emit("text", Json{{"name", c.name}, {"value", value}});
      return true;
    }
    case Kind::Active: {
      auto a = target_.active(c.name);
      trace_.emit("active", Json{{"name", c.name}, {"value", a ? Json(*a) : Json(nullptr)}});
      return true;
    }
    case Kind::Pose: {
      auto p = target_.pose(c.name);
      // Unlike the text and active probes, a missing object here stops the script.
      if (!p) return error(c, "no active object named '" + c.name + "'");
      trace_.emit("pose", Json{{"name", c.name},
                               {"position", {p->position.x, p->position.y, p->position.z}},
                               {"euler", {p->euler.x, p->euler.y, p->euler.z}}});
      return true;
    }
    case Kind::Screenshot:
      if (std::string why = target_.screenshot(c.name); !why.empty()) return error(c, why);
      return true;
    case Kind::Quit:
      quit_ = true;
      return true;
  }
  return true;
}

}  // namespace trawler::app
