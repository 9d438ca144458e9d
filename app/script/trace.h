#pragma once
// The headless run's trace: JSON Lines, one event an object with "frame", "t" (unscaled seconds since the
// start) and "event", then the event's own fields (docs/scripting.md).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
struct GameEvent;
}

namespace trawler::app {

class Trace {
 public:
  using Json = nlohmann::ordered_json;
  // Writes to `out` (not owned); null writes nothing.
  explicit Trace(std::FILE* out) : out_(out) {}
  void setClock(std::function<std::uint64_t()> frame, std::function<double()> seconds) {
    frame_ = std::move(frame);
    seconds_ = std::move(seconds);
  }
  // `fields` must be an object; its members follow the three common ones.
  void emit(const std::string& event, const Json& fields = Json::object());
  // A game event as a trace event of the same name, its fields in their order.
  void emit(const engine::GameEvent& event);
  bool enabled() const { return out_ != nullptr; }
  std::uint64_t eventCount() const { return count_; }

 private:
  std::FILE* out_;
  std::function<std::uint64_t()> frame_;
  std::function<double()> seconds_;
  std::uint64_t count_ = 0;
};

}  // namespace trawler::app
