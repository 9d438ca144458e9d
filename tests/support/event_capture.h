#pragma once
// Keeps the game events a world reports while it lives (docs/scripting.md names them and their fields).
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/game_events.h"
#include "engine/core/world.h"

namespace testing_support {

class EventCapture {
 public:
  explicit EventCapture(engine::World& world) : world_(&world) {
    handle_ = world.gameEvents().listen([this](const engine::GameEvent& e) { events.push_back(e); });
  }
  ~EventCapture() { world_->gameEvents().unlisten(handle_); }
  EventCapture(const EventCapture&) = delete;
  EventCapture& operator=(const EventCapture&) = delete;

  std::vector<engine::GameEvent> all(const std::string& name) const {
    std::vector<engine::GameEvent> out;
    for (const engine::GameEvent& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }
  int count(const std::string& name) const { return static_cast<int>(all(name).size()); }
  // The ends of levels with that outcome ("won", "time-out", "crash").
  int ends(const std::string& outcome) const {
    int n = 0;
    for (const engine::GameEvent& e : all("level")) n += e.text("outcome") == outcome ? 1 : 0;
    return n;
  }
  // The last event of that name; an empty event when there is none.
  engine::GameEvent last(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == name) return *it;
    return {};
  }

  std::vector<engine::GameEvent> events;

 private:
  engine::World* world_;
  std::size_t handle_ = 0;
};

}  // namespace testing_support
