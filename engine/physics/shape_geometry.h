#pragma once
// A collider's shape in world units (its object's lossy scale applied), centred on the collider's centre
// and turned with its object.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Dimensions are raised to at least this, so the simulation never sees a degenerate shape.
inline constexpr float kMinShapeExtent = 1e-4f;

// A configured length made usable: mirrored (negative) lengths count as positive, a non-finite one as
// the minimum.
float saneExtent(float v);

struct ShapeGeometry {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere and capsule
  float halfSegment = 0.0f;     // capsule: half the distance between the centres of its two caps
  int axis = 1;                 // capsule: local axis 0 (x), 1 (y) or 2 (z)

  bool operator==(const ShapeGeometry&) const = default;

  // Half size of the world axis-aligned box around the shape turned by `rotation`.
  glm::vec3 worldExtents(const glm::quat& rotation) const;
  float volume() const;
};

}  // namespace engine
