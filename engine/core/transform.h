#pragma once
// Position, rotation and scale of a scene object relative to its parent, with ordered children.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.h"

namespace engine {

class SceneObject;

enum class Space { World, Local };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  // Local pose.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  void setLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World pose. A root's is its local pose; those calls are inline because crowds of root objects make them
  // every frame.
  glm::vec3 position() const { return parent_ ? parentedPosition() : localPosition_; }
  glm::quat rotation() const { return parent_ ? parentedRotation() : localRotation_; }
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& p) { setLocalPosition(parent_ ? parentedLocalPosition(p) : p); }
  void setRotation(const glm::quat& q) { setLocalRotation(parent_ ? parentedLocalRotation(q) : q); }
  // setRotation(q) for a caller that already has glm::normalize(q) as `unit`: a root stores it as it is,
  // since normalising it again need not give the same bits back.
  void setRotation(const glm::quat& q, const glm::quat& unit) {
    if (parent_) {
      setRotation(q);
    } else {
      localRotation_ = unit;
      touch();
    }
  }
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& p) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
  // Directions are rotated only; vectors are rotated and scaled.
  glm::vec3 transformDirection(const glm::vec3& d) const;
  glm::vec3 inverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 transformVector(const glm::vec3& v) const;
  glm::vec3 inverseTransformVector(const glm::vec3& v) const;

  void translate(const glm::vec3& delta, Space space = Space::Local);
  // Euler degrees, z then x then y, about local or world axes.
  void rotate(const glm::vec3& eulerDegrees, Space space = Space::Local);
  void rotate(const glm::vec3& axis, float degrees, Space space = Space::Local);
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  // keepWorld: the world pose stays and the local pose is recomputed; otherwise the local pose stays.
  void setParent(Transform* parent, bool keepWorld = true);
  std::size_t childCount() const { return children_.size(); }
  Transform& child(std::size_t i) const { return *children_[i]; }
  const pool::PooledVector<Transform*>& children() const { return children_; }
  // Direct child by exact name, or null.
  Transform* find(std::string_view name) const;
  bool isChildOf(const Transform& other) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);

  // Incremented on every change of this transform or of an ancestor (for caches such as the physics sync).
  unsigned changeCount() const {
    unsigned n = changes_;
    for (const Transform* t = parent_; t; t = t->parent_) n += t->changes_;
    return n;
  }

 private:
  friend class SceneObject;
  friend class World;
  void detachChild(Transform* c);
  void touch() { ++changes_; }
  glm::vec3 parentedPosition() const;
  glm::quat parentedRotation() const;
  glm::vec3 parentedLocalPosition(const glm::vec3& world) const;
  glm::quat parentedLocalRotation(const glm::quat& world) const;

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  pool::PooledVector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  unsigned changes_ = 0;
};

}  // namespace engine
