#pragma once
// What a collision callback receives about the other side of a contact.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class Collider;
class SceneObject;

struct ContactPoint {
  glm::vec3 point{0.0f};    // midway between the two surfaces
  glm::vec3 normal{0.0f};   // unit, from the other side toward the receiving side
  float separation = 0.0f;  // negative while the shapes interpenetrate
};

struct Collision {
  Collider* collider = nullptr;   // the other collider
  SceneObject* object = nullptr;  // the other side: its rigid body's object, else the collider's own object
  std::string tag;                // that object's tag
  glm::vec3 relativeVelocity{0.0f};  // the other side's velocity minus the receiver's, as the step began
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
