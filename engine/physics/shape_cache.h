#pragma once
// Bullet shapes shared by the colliders of one physics world whose shapes are equal. Nothing edits a Bullet
// shape once it is made (a collider whose size or scale changes gets another one), so a crowd copied from
// one template needs one shape, not one each. Internal to engine/physics.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "engine/physics/shape_geometry.h"

namespace engine::physics_detail {

// One user's hold on a shape of a ShapeCache: the shape goes when its last user lets go. The count of users
// sits in the shape's user index and its cache entry in its user pointer, so that a hold is one pointer.
class SharedShape {
 public:
  SharedShape() = default;
  SharedShape(SharedShape&& o) noexcept : shape_(std::exchange(o.shape_, nullptr)) {}
  SharedShape& operator=(SharedShape&& o) noexcept {
    if (this != &o) {
      release();
      shape_ = std::exchange(o.shape_, nullptr);
    }
    return *this;
  }
  ~SharedShape() { release(); }

  btCollisionShape* get() const { return shape_; }
  btCollisionShape* operator->() const { return shape_; }
  explicit operator bool() const { return shape_ != nullptr; }

 private:
  friend class ShapeCache;
  explicit SharedShape(btCollisionShape* shape);
  void release();

  btCollisionShape* shape_ = nullptr;
};

class ShapeCache {
 public:
  ShapeCache() = default;
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // The shape of that geometry, made now if no collider holds one.
  SharedShape get(const ShapeGeometry& geometry);
  // Distinct shapes held.
  std::size_t size() const { return shapes_.size(); }

 private:
  friend class SharedShape;
  // The geometry's fields by their bits (its lengths are positive and finite: equal bits, equal shape).
  using Key = std::array<std::uint32_t, 7>;
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    btCollisionShape* shape;
    ShapeCache* cache;
  };
  using Shapes = std::unordered_map<Key, Entry, KeyHash>;
  static Key keyOf(const ShapeGeometry& g);

  Shapes shapes_;
};

}  // namespace engine::physics_detail
