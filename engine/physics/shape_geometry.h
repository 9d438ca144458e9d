#pragma once
// A collider's shape in world units (its object's lossy scale applied), centred on the collider's centre
// and turned with its object.
#include <cstdint>
#include <cstring>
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

// A collider's own shape fields, as set, before any scale or clamping: the physics world keeps a copy and
// works the shape out again only when these bits or the object's scale change.
struct ShapeFields {
  float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};

  // By bits, so a field left at NaN compares equal to itself.
  bool operator==(const ShapeFields& o) const { return std::memcmp(values, o.values, sizeof values) == 0; }
};

}  // namespace engine
