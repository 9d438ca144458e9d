#include "engine/physics/split_broadphase.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// Offers the pair of one main proxy with every quiet leaf its box overlaps; the cache's filter decides, and
// a pair already there is found rather than added twice.
struct CrossPairs : btDbvt::ICollide {
  btOverlappingPairCache& pairs;
  btBroadphaseProxy* probe;
  CrossPairs(btOverlappingPairCache& p, btBroadphaseProxy* pr) : pairs(p), probe(pr) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
    pairs.addOverlappingPair(probe, other);
  }
};

}  // namespace

SplitBroadphase::SplitBroadphase(int triggerGroup, int heardGroup)
    : triggerGroup_(triggerGroup), heardGroup_(heardGroup) {
  // New pairs are looked for once per step, in one walk, instead of one walk for every move.
  main_.m_deferedcollide = true;
  quiet_.m_deferedcollide = true;
}

SplitBroadphase::~SplitBroadphase() = default;

btDbvtBroadphase& SplitBroadphase::treeOf(const btBroadphaseProxy* proxy) {
  return isQuiet(proxy->m_collisionFilterGroup) ? quiet_ : main_;
}

const btDbvtBroadphase& SplitBroadphase::treeOf(const btBroadphaseProxy* proxy) const {
  return isQuiet(proxy->m_collisionFilterGroup) ? quiet_ : main_;
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  const bool quiet = isQuiet(group);
  btBroadphaseProxy* p =
      (quiet ? quiet_ : main_).createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  // One serial for both trees: the pair cache keys and orders pairs by these ids.
  p->m_uniqueId = ++serial_;
  if (quiet)
    ++quietProxies_;
  else if (group & heardGroup_)
    heard_.push_back(p);
  return p;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (isQuiet(proxy->m_collisionFilterGroup)) {
    --quietProxies_;
    quiet_.destroyProxy(proxy, dispatcher);
    return;
  }
  if (auto at = std::find(heard_.begin(), heard_.end(), proxy); at != heard_.end()) heard_.erase(at);
  main_.destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  treeOf(proxy).setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  treeOf(proxy).getAabb(proxy, aabbMin, aabbMax);
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  main_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
  if (quietProxies_ > 0) quiet_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
  main_.aabbTest(aabbMin, aabbMax, callback);
  if (quietProxies_ > 0) quiet_.aabbTest(aabbMin, aabbMax, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Bullet's own step over the main tree. Its clean-up, which drops the pairs whose boxes parted, checks
  // every pair: with one tree, the crowd's many box overlaps had it do so each step, and a pair left over
  // would keep a trigger touching after it left.
  main_.m_needcleanup = true;
  main_.m_newpairs = std::max(main_.m_newpairs, pairs_.getNumOverlappingPairs());
  main_.calculateOverlappingPairs(dispatcher);
  if (quietProxies_ == 0) return;
  for (btBroadphaseProxy* p : heard_) {
    const btDbvtVolume& box = static_cast<btDbvtProxy*>(p)->leaf->volume;
    CrossPairs cross(pairs_, p);
    for (btDbvt& set : quiet_.m_sets) set.collideTV(set.m_root, box, cross);
  }
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  main_.getBroadphaseAabb(aabbMin, aabbMax);
  if (quietProxies_ == 0) return;
  btVector3 qMin, qMax;
  quiet_.getBroadphaseAabb(qMin, qMax);
  aabbMin.setMin(qMin);
  aabbMax.setMax(qMax);
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
  main_.resetPool(dispatcher);
  quiet_.resetPool(dispatcher);
}

}  // namespace engine::physics_detail
