/*
 * Keeps the per-waypoint message records in shape and sends them. The editing side
 * (InitializeMessageOptions, GetMessageOption, AddBlank) grows records and their parallel lists to
 * a needed size, while the sending side reads past a short list as blank, so lists of unequal
 * length are no error. SendMessages copies one record and hands each named message with its
 * argument to the target.
 */
#include "game/paths/message_options.h"

#include <algorithm>
#include <deque>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace trawler {
namespace {

template <class T>
T entry(const std::vector<T>& list, std::size_t i) {
  return i < list.size() ? list[i] : T{};
}

}  // namespace

void MessageOptions::AddBlank() {
  // Lists that scene data left short are first brought level, so the blank lands at the same index in each.
  const std::size_t n = size();
  // With 3 messages but 1 number, n is 3: all the lists grow to 4 entries and the blank is index
  // 3.
  message.resize(n + 1);
  type.resize(n + 1, ValueType::None);
  obj.resize(n + 1);
  text.resize(n + 1);
  num.resize(n + 1, 0.0f);
  vect2.resize(n + 1, glm::vec2(0.0f));
  vect3.resize(n + 1, glm::vec3(0.0f));
}

std::size_t MessageOptions::size() const {
  return std::max(
      {message.size(), type.size(), obj.size(), text.size(), num.size(), vect2.size(), vect3.size()});
}

engine::Value MessageOptions::argument(std::size_t i) const {
  switch (entry(type, i)) {
    case ValueType::None:
      return {};
    case ValueType::Object:
      return engine::Value(entry(obj, i));
    case ValueType::Text:
      return engine::Value(entry(text, i));
    case ValueType::Numeric:
      return engine::Value(entry(num, i));
    case ValueType::Vector2:
      return engine::Value(entry(vect2, i));
    case ValueType::Vector3:
      return engine::Value(entry(vect3, i));
  }
  // Reached when type holds a value outside ValueType; the message then goes out without an
  // argument.
  return {};
}

void InitializeMessageOptions(std::vector<MessageOptions>& messages, std::size_t waypointCount) {
  while (messages.size() < waypointCount) {
    MessageOptions record;
    // A plain resize would append records with empty lists instead of one blank entry.
    record.AddBlank();
    messages.push_back(std::move(record));
  }
  if (messages.size() > waypointCount) messages.resize(waypointCount);
}

MessageOptions* GetMessageOption(std::vector<MessageOptions>& messages, std::size_t waypointCount,
                                 int waypointID, int messageID) {
  if (waypointID < 0 || static_cast<std::size_t>(waypointID) >= waypointCount || messageID < 0) {
    engine::log("GetMessageOption: no message " + std::to_string(messageID) + " of waypoint " +
                std::to_string(waypointID) + " on a path of " + std::to_string(waypointCount) + " waypoints");
    return nullptr;
  }
  InitializeMessageOptions(messages, waypointCount);
  MessageOptions& record = messages[static_cast<std::size_t>(waypointID)];
  while (record.size() < static_cast<std::size_t>(messageID) + 1) record.AddBlank();
  // The pointer goes into the vector, so it holds only until records are next added or removed.
  return &record;
}

void SendMessages(const std::vector<MessageOptions>& messages, std::size_t waypointCount, int waypoint,
                  engine::SceneObject& target) {
  if (messages.size() != waypointCount || waypoint < 0 || static_cast<std::size_t>(waypoint) >= waypointCount)
    return;
  // A copy: a receiver may change the mover's messages (or destroy it) while they are being sent. One copy
  // per depth of sending (a receiver may send again), kept with its capacity, so a warm mover allocates none.
  static thread_local std::deque<MessageOptions> copies;
  static thread_local std::size_t depth = 0;
  // Growing a deque at its end leaves references to its elements valid, so an outer send keeps its
  // record while a nested one adds a copy.
  if (copies.size() <= depth) copies.emplace_back();
  MessageOptions& record = copies[depth];
  record = messages[static_cast<std::size_t>(waypoint)];
  // Raised before sending so that a nested call takes the next copy instead of overwriting this
  // one.
  ++depth;
  // Bounded by the names alone; surplus entries in the other lists have no operation to call.
  for (std::size_t i = 0; i < record.message.size(); ++i) {
    if (record.message[i].empty()) continue;
    target.sendMessage(record.message[i], record.argument(i));
  }
  --depth;
}

void FitStops(std::vector<float>& stops, std::size_t waypointCount) {
  if (stops.size() < waypointCount) stops.resize(waypointCount, 0.0f);
}

}  // namespace trawler
