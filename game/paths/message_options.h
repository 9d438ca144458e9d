#pragma once
// The messages a path mover sends when it reaches a waypoint: one record per waypoint, seven parallel lists
// in each (entry i of every list together is message i of that waypoint).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {
class SceneObject;
}

namespace trawler {

// The kind of argument a waypoint message carries.
enum class ValueType : int { None = 0, Object = 1, Text = 2, Numeric = 3, Vector2 = 4, Vector3 = 5 };

struct MessageOptions {
  std::vector<std::string> message;  // operation to call; "" means no message
  std::vector<ValueType> type;
  std::vector<engine::Ref<engine::SceneObject>> obj;
  std::vector<std::string> text;
  std::vector<float> num;
  std::vector<glm::vec2> vect2;
  std::vector<glm::vec3> vect3;

  // Appends one blank message (no name, no argument) to every list.
  void AddBlank();
  // Entries of the longest list; a list shorter than that reads as blank past its end.
  std::size_t size() const;
  // The argument of message i by its type; an entry missing from its list reads as the neutral value.
  engine::Value argument(std::size_t i) const;
};

// Appends records (each with one blank message) or drops records from the end until there is one per
// waypoint.
void InitializeMessageOptions(std::vector<MessageOptions>& messages, std::size_t waypointCount);

// Makes sure the record of `waypointID` (fitted to the waypoints first) has at least messageID + 1 entries,
// appending blank ones, and returns it. An id outside the path is logged and gives null.
MessageOptions* GetMessageOption(std::vector<MessageOptions>& messages, std::size_t waypointCount,
                                 int waypointID, int messageID);

// Calls every named message of the waypoint's record on every component of `target`. Sends nothing unless
// there is exactly one record per waypoint; a component without the operation is no error.
void SendMessages(const std::vector<MessageOptions>& messages, std::size_t waypointCount, int waypoint,
                  engine::SceneObject& target);

// StopAtPoint fitted to the waypoints: missing entries are 0 (no stop); extra ones are kept.
void FitStops(std::vector<float>& stops, std::size_t waypointCount);

}  // namespace trawler
