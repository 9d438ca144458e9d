/*
 * Writes each event as one JSON line, flushed at once so that what was written survives a crash.
 * Game events are turned into a field object first and take the same path.
 */
#include "app/script/trace.h"

#include <variant>

#include "engine/core/game_events.h"

namespace trawler::app {

void Trace::emit(const std::string& event, const Json& fields) {
  // Counted even when there is no output.
  ++count_;
  if (!out_) return;
  Json line = Json::object();
  line["frame"] = frame_ ? frame_() : 0;
  line["t"] = seconds_ ? std::round(seconds_() * 1e6) / 1e6 : 0.0;
  line["event"] = event;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  // Invalid UTF-8 is replaced, where the default handler would throw.
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
}

void Trace::emit(const engine::GameEvent& event) {
  Json fields = Json::object();
  for (const auto& field : event.fields)
    std::visit([&fields, &field](const auto& v) { fields[field.first] = v; }, field.second);
  emit(event.name, fields);
}

}  // namespace trawler::app
