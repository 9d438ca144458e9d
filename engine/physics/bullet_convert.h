/*
 * Converts vectors, rotations and placements between the two libraries by copying components;
 * scale has no place in a btTransform.
 */
#pragma once
// Conversions between GLM and Bullet types. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics_detail {

inline btVector3 toBt(const glm::vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 toGlm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(const glm::quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
// GLM's constructor takes w first and Bullet's takes it last, so identity is (1,0,0,0) here and
// (0,0,0,1) there.
inline glm::quat toGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBt(const glm::quat& rotation, const glm::vec3& position) {
  return btTransform(toBt(rotation), toBt(position));
}

}  // namespace engine::physics_detail
