#pragma once
// What happened in the game, for whoever listens (the headless trace, tests): a named event with its fields
// in a fixed order. Unlike the log, these are meant to be read by programs; listeners are called at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct GameEvent {
  using Field = std::variant<std::int64_t, std::string>;
  std::string name;
  std::vector<std::pair<std::string, Field>> fields;

  // The field of that name; null when the event has none.
  const Field* find(const std::string& key) const;
  // The field as a number or a text; 0 or "" when it is missing or of the other kind.
  std::int64_t number(const std::string& key) const;
  std::string text(const std::string& key) const;
};

class GameEvents {
 public:
  using Listener = std::function<void(const GameEvent&)>;
  // Returns a handle for `unlisten`.
  std::size_t listen(Listener listener);
  void unlisten(std::size_t handle);
  void emit(const GameEvent& event) const;

 private:
  std::vector<std::pair<std::size_t, Listener>> listeners_;
  std::size_t next_ = 1;
};

}  // namespace engine
