/*
 * Hands out counted holds on Bullet shapes, one shape per distinct geometry. A lookup builds the
 * shape on a miss, and each hold raises the count in its user index. The last release follows the
 * user pointer back to the map entry, so holds must be gone before the cache is.
 */
#include "engine/physics/shape_cache.h"

#include <bit>

#include "engine/physics/physics_world_impl.h"

namespace engine::physics_detail {

SharedShape::SharedShape(btCollisionShape* shape) : shape_(shape) {
  shape_->setUserIndex(shape_->getUserIndex() + 1);
}

void SharedShape::release() {
  if (!shape_) return;
  btCollisionShape* shape = std::exchange(shape_, nullptr);
  const int users = shape->getUserIndex() - 1;
  shape->setUserIndex(users);
  if (users > 0) return;
  auto* entry = static_cast<ShapeCache::Shapes::value_type*>(shape->getUserPointer());
  // Copied, since erasing destroys the entry that holds the original key.
  const ShapeCache::Key key = entry->first;
  entry->second.cache->shapes_.erase(key);
  delete shape;
}

std::size_t ShapeCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = 0;
  for (std::uint32_t v : k) h = (h ^ v) * 0x100000001b3ull;
  return h;
}

ShapeCache::Key ShapeCache::keyOf(const ShapeGeometry& g) {
  return {static_cast<std::uint32_t>(g.kind),
          std::bit_cast<std::uint32_t>(g.halfExtents.x),
          std::bit_cast<std::uint32_t>(g.halfExtents.y),
          std::bit_cast<std::uint32_t>(g.halfExtents.z),
          std::bit_cast<std::uint32_t>(g.radius),
          std::bit_cast<std::uint32_t>(g.halfSegment),
          static_cast<std::uint32_t>(g.axis)};
}

SharedShape ShapeCache::get(const ShapeGeometry& geometry) {
  auto [it, made] = shapes_.try_emplace(keyOf(geometry), Entry{nullptr, this});
  if (made) {
    it->second.shape = buildShape(geometry).release();
    // Map nodes keep their address when the table rehashes, so this pointer stays good until the
    // entry is erased.
    it->second.shape->setUserPointer(&*it);
    it->second.shape->setUserIndex(0);
  }
  return SharedShape(it->second.shape);
}

}  // namespace engine::physics_detail
