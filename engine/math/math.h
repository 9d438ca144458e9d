#pragma once
// Helpers over GLM in the engine's conventions: y up, z forward, x right; Euler angles in degrees applied
// z, then x, then y (q = qy * qx * qz), read back in [0, 360).
#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// Inline: the crowds' per-frame loops call these for every member.
inline float clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}
inline float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}
inline int clamp(int v, int lo, int hi) {
  return std::min(std::max(v, lo), hi);
}
// Factor limited to [0, 1].
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);
// Shortest way round 360 degrees; factor limited to [0, 1].
float lerpAngle(float a, float b, float t);
// Signed difference b - a in (-180, 180].
float deltaAngle(float a, float b);
// Wraps an angle into [0, 360).
float wrap360(float degrees);
float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
// Unsigned angle in degrees between two vectors, 0 for a zero vector.
float angleBetween(const glm::vec2& a, const glm::vec2& b);
float angleBetween(const glm::vec3& a, const glm::vec3& b);
// The fractional part of t / length, times length, for looping values.
float repeat(float t, float length);
float pingPong(float t, float length);

glm::quat fromEuler(const glm::vec3& degrees);
glm::vec3 toEuler(const glm::quat& q);
glm::quat angleAxis(float degrees, const glm::vec3& axis);
// Rotation whose +z is `forward` and whose +y is as close to `up` as it can be. Identity for a zero
// direction.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// Factor limited to [0, 1].
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float angleBetween(const glm::quat& a, const glm::quat& b);

}  // namespace engine::math
