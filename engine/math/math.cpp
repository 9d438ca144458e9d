#include "engine/math/math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
float lerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return a + (b - a) * clamp01(t);
}

float repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float deltaAngle(float a, float b) {
  float d = repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float wrap360(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0.0f) w += 360.0f;
  if (w >= 360.0f) w = 0.0f;
  return w + 0.0f;  // no negative zero
}

float lerpAngle(float a, float b, float t) {
  return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  glm::vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float angleBetween(const glm::vec2& a, const glm::vec2& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0.0f;
  return std::acos(clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRadToDeg;
}

float angleBetween(const glm::vec3& a, const glm::vec3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0.0f;
  return std::acos(clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRadToDeg;
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

glm::quat fromEuler(const glm::vec3& d) {
  glm::quat qy = angleAxis(d.y, {0, 1, 0});
  glm::quat qx = angleAxis(d.x, {1, 0, 0});
  glm::quat qz = angleAxis(d.z, {0, 0, 1});
  return qy * qx * qz;
}

glm::vec3 toEuler(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  // Rotation matrix of R = Ry * Rx * Rz; m[col][row] in GLM.
  glm::mat3 m = glm::mat3_cast(q);
  // Row 1, column 2 of R is -sin(x).
  float sx = -m[2][1];
  sx = clamp(sx, -1.0f, 1.0f);
  float x, y, z;
  if (std::fabs(sx) < 0.9999995f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the heading.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

glm::quat lookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
  float len = glm::length(forwardIn);
  if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forwardIn / len;
  glm::vec3 right = glm::cross(upIn, f);
  if (glm::length(right) < 1e-6f) {
    // Up parallel to forward: pick any perpendicular right axis.
    glm::vec3 alt = std::fabs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    right = glm::cross(alt, f);
  }
  right = glm::normalize(right);
  glm::vec3 up = glm::cross(f, right);
  glm::mat3 m(right, up, f);  // columns: x, y, z axes
  return glm::normalize(glm::quat_cast(m));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
  t = clamp01(t);
  if (t != 0.0f) return glm::normalize(glm::slerp(a, b, t));
  // glm's own steps at t = 0 (a shark that turns the other way holds still, half of every crowd), to the bit,
  // less two of its three sines: sin((1 - t) θ) is sin θ, and sin(t θ) is t θ, a signed zero.
  glm::quat z = b;
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0.0f) {
    z = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1.0f - glm::epsilon<float>()) return glm::normalize(glm::slerp(a, b, t));
  const float angle = std::acos(cosTheta);
  const float s = std::sin(angle);
  return glm::normalize((s * a + (t * angle) * z) / s);
}

float angleBetween(const glm::quat& a, const glm::quat& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  float angle = angleBetween(from, to);
  if (angle <= 0.0f) return to;
  return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

}  // namespace engine::math
