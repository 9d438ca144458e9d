#pragma once
// What the script driver acts on: the running game, seen only through the player's inputs and a few probes.
// The app implements it over the engine; tests implement it with a fake.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace trawler::app {

struct Pose {
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};
};

class ScriptTarget {
 public:
  virtual ~ScriptTarget() = default;
  virtual void runFrame() = 0;
  virtual double frameSeconds() const = 0;  // the length of one frame
  // Screen point at the centre of the first active UI element of that name ("tag:T" for a tag).
  virtual std::optional<glm::vec2> uiCentre(const std::string& name) = 0;
  // Where a tap at `at`, aimed at the element `name`, would land when that is not the element or inside it:
  // the name of the topmost UI element there, or "" when there is none. nullopt: it lands on the element
  // (or the target cannot tell).
  virtual std::optional<std::string> tapLandsElsewhere(const std::string& name, glm::vec2 at) {
    (void)name;
    (void)at;
    return std::nullopt;
  }
  virtual void pointer(const std::string& phase, glm::vec2 position) = 0;
  virtual void axis(const std::string& name, double value) = 0;
  virtual void backKey() = 0;
  // A key by its engine name ("p", "w", "escape", "pause", ...): "tap" presses and releases it (down this
  // frame, up the next), "down" and "up" hold and let go. Empty on success, else why not (no such key).
  virtual std::string key(const std::string& name, const std::string& phase) {
    return "key: this run takes no key '" + name + "' (" + phase + ")";
  }
  // Queues a call back from the host; false when no host bridge takes script answers.
  virtual void host(const std::string& object, const std::string& method,
                    const std::optional<std::string>& argument) = 0;
  // Empty on success, else why not.
  virtual std::string autopilot(bool on) = 0;
  // nullopt: no such active object; an object without a text label reads as an empty optional inside.
  virtual std::optional<std::optional<std::string>> text(const std::string& name) = 0;
  // Whether the first object of that name (active or not) is active in its hierarchy; nullopt: none.
  virtual std::optional<bool> active(const std::string& name) = 0;
  virtual std::optional<Pose> pose(const std::string& name) = 0;
  // Empty on success, else why not.
  virtual std::string screenshot(const std::string& file) = 0;
  // Whether the run should stop (the program asked to quit, a frame limit was reached).
  virtual bool finished() const = 0;
};

}  // namespace trawler::app
