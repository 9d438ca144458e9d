/*
 * Stores each object's pose relative to its parent and works out world values by walking up the
 * parent chain on every call, without a cache. World setters convert into the parent's space and
 * then store through the local setters, which raise the change count. Going outwards, a point is
 * scaled, rotated and offset at each level; the inverse functions begin at the root and undo those
 * steps in reverse. Reparenting updates the child's link and both parents' child lists together.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace engine {

void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  touch();
}
glm::vec3 Transform::localEulerAngles() const {
  return math::toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
  setLocalRotation(math::fromEuler(d));
}

glm::vec3 Transform::parentedPosition() const {
  return parent_->transformPoint(localPosition_);
}

// Normalised at each level so that rounding errors do not build up along a deep chain.
glm::quat Transform::parentedRotation() const {
  return glm::normalize(parent_->rotation() * localRotation_);
}

// A product per axis that leaves rotation out, so it is exact only while no rotated object sits
// under a non-uniform scale.
glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::parentedLocalPosition(const glm::vec3& p) const {
  return parent_->inverseTransformPoint(p);
}

// Solves parent * local = q for local; the parent's inverse must therefore stand on the left.
glm::quat Transform::parentedLocalRotation(const glm::quat& q) const {
  return glm::inverse(parent_->rotation()) * q;
}

glm::vec3 Transform::eulerAngles() const {
  return math::toEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& d) {
  setRotation(math::fromEuler(d));
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  setPosition(p);
  setRotation(q);
}

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
  return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

glm::mat4 Transform::worldToLocal() const {
  return glm::inverse(localToWorld());
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  glm::vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
  return parent_ ? parent_->transformPoint(local) : local;
}

// With position (10, 0, 0), scale 2 and no rotation, the root point (12, 0, 0) gives (12 - 10) / 2
// = 1 on x. Each scale component must be non-zero.
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  glm::vec3 inParent = parent_ ? parent_->inverseTransformPoint(p) : p;
  glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  return unrotated / localScale_;
}

glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
  return rotation() * d;
}
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::transformVector(const glm::vec3& v) const {
  glm::vec3 local = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->transformVector(local) : local;
}
glm::vec3 Transform::inverseTransformVector(const glm::vec3& v) const {
  glm::vec3 inParent = parent_ ? parent_->inverseTransformVector(v) : v;
  return (glm::inverse(localRotation_) * inParent) / localScale_;
}

// A local move uses transformDirection, so scale does not stretch it: one unit along z is one
// world unit even at scale 5.
void Transform::translate(const glm::vec3& delta, Space space) {
  if (space == Space::World)
    setPosition(position() + delta);
  else
    setPosition(position() + transformDirection(delta));
}

void Transform::rotate(const glm::vec3& euler, Space space) {
  glm::quat q = math::fromEuler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Local)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
  glm::quat q = math::angleAxis(degrees, axis);
  if (space == Space::Local)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  glm::quat q = math::angleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  glm::vec3 dir = worldPoint - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-9f) return;
  setRotation(math::lookRotation(dir, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::detachChild(Transform* c) {
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // isChildOf also accepts descendants at any depth, so an object cannot be moved below itself.
  if (parent && (parent == this || parent->isChildOf(*this))) return;  // no cycles
  // The world pose and activity are read before relinking, because they depend on the old parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  if (parent_) parent_->detachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    // A world scale of 6 under a parent of scale 2 becomes a local 3.
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    setLocalScale(ws / ps);
  }
  // Without keepWorld no setter has run, so the change is counted here.
  touch();
  owner_->hierarchyActivityChanged(wasActive);
}

Transform* Transform::find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->owner_->name() == name) return c;
  return nullptr;
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The index applies to the list without this child: with three children, 9 is clamped to 2, the
  // last place.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

}  // namespace engine
