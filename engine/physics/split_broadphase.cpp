#include "engine/physics/split_broadphase.h"

#include <algorithm>

namespace engine::physics_detail {

SplitBroadphase::QuietProxy::QuietProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr,
                                        int group, int mask)
    : btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask) {
  box.volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  box.parent = nullptr;
  box.childs[1] = nullptr;  // a leaf
  box.data = this;
  leaf = &box;
  stage = 0;
}

SplitBroadphase::SplitBroadphase(int triggerGroup, int heardGroup)
    : triggerGroup_(triggerGroup), heardGroup_(heardGroup) {
  // New pairs are looked for once per step, in one walk, instead of one walk for every move.
  main_.m_deferedcollide = true;
  static_cast<btOverlappingPairCache&>(pairs_).setInternalGhostPairCallback(&counter_);
}

SplitBroadphase::~SplitBroadphase() {
  for (QuietProxy* q : quiet_) delete q;
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int group, int mask,
                                                btDispatcher* dispatcher) {
  if (isQuiet(group)) {
    // Through Bullet's world: the object stays for the proxy's life.
    void* owner = userPtr ? static_cast<btCollisionObject*>(userPtr)->getUserPointer() : nullptr;
    btBroadphaseProxy* q = createQuietProxy(aabbMin, aabbMax, owner, group, mask);
    q->m_clientObject = userPtr;
    return q;
  }
  btBroadphaseProxy* p = main_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  if (group & heardGroup_) heard_.push_back(p);
  // One serial for both parts: the pair cache keys and orders pairs by these ids.
  p->m_uniqueId = ++serial_;
  return p;
}

btBroadphaseProxy* SplitBroadphase::createQuietProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                     void* owner, int group, int mask) {
  auto* q = new QuietProxy(aabbMin, aabbMax, nullptr, group, mask);
  q->owner = owner;
  q->slot = static_cast<std::uint32_t>(quiet_.size());
  quiet_.push_back(q);
  q->m_uniqueId = ++serial_;
  return q;
}

void SplitBroadphase::needObject(QuietProxy& q) {
  if (q.m_clientObject) return;
  btCollisionObject* o = objects_->make(q.owner);
  o->setBroadphaseHandle(&q);
  q.m_clientObject = o;
  q.objectSlot = static_cast<int>(withObject_.size());
  withObject_.push_back(&q);
}

void SplitBroadphase::dropObjectSlot(QuietProxy& q) {
  if (q.objectSlot < 0) return;
  const auto slot = static_cast<std::size_t>(q.objectSlot);
  withObject_[slot] = withObject_.back();
  withObject_[slot]->objectSlot = q.objectSlot;
  withObject_.pop_back();
  q.objectSlot = -1;
}

void SplitBroadphase::releaseUnpaired() {
  for (std::size_t i = 0; i < withObject_.size();) {
    QuietProxy& q = *withObject_[i];
    if (q.pairs > 0) {
      ++i;
      continue;
    }
    dropObjectSlot(q);
    q.m_clientObject = nullptr;
    objects_->release(q.owner);
  }
}

btBroadphasePair* SplitBroadphase::PairCounter::addOverlappingPair(btBroadphaseProxy* p0,
                                                                   btBroadphaseProxy* p1) {
  count(p0, 1);
  count(p1, 1);
  return nullptr;
}

void* SplitBroadphase::PairCounter::removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                                          btDispatcher*) {
  count(p0, -1);
  count(p1, -1);
  return nullptr;
}

void SplitBroadphase::PairCounter::count(btBroadphaseProxy* p, int by) const {
  if (owner_.isQuiet(p->m_collisionFilterGroup)) static_cast<QuietProxy*>(p)->pairs += by;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (isQuiet(proxy->m_collisionFilterGroup)) {
    auto* q = static_cast<QuietProxy*>(proxy);
    pairs_.removeOverlappingPairsContainingProxy(q, dispatcher);
    dropObjectSlot(*q);
    quiet_[q->slot] = quiet_.back();
    quiet_[q->slot]->slot = q->slot;
    quiet_.pop_back();
    delete q;
    return;
  }
  if (auto at = std::find(heard_.begin(), heard_.end(), proxy); at != heard_.end()) heard_.erase(at);
  main_.destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  if (!isQuiet(proxy->m_collisionFilterGroup)) {
    main_.setAabb(proxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  setQuietAabb(proxy, aabbMin, aabbMax);
}

void SplitBroadphase::setQuietAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                   const btVector3& aabbMax) {
  // What Bullet's tree does to a moved leaf: a box that still overlaps the leaf's volume widens it by the
  // margin and half its size ahead, in the direction of the move, once it leaves it; a jump replaces it.
  auto* q = static_cast<QuietProxy*>(proxy);
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  btDbvtVolume& volume = q->box.volume;
  if (Intersect(volume, box)) {
    // Most moves stay inside the widened volume, and then nothing changes.
    if (!volume.Contain(box)) {
      const btVector3 delta = aabbMin - q->m_aabbMin;
      btVector3 velocity(((q->m_aabbMax - q->m_aabbMin) / 2) * main_.m_prediction);
      for (int axis = 0; axis < 3; ++axis)
        if (delta[axis] < 0) velocity[axis] = -velocity[axis];
      box.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
      if (main_.m_prediction == 0) {
        // Bullet's default: each component of the velocity is a zero or NaN, never above zero, so the
        // signed widening adds all three to the minimum; the same three sums, without its branches.
        btVector3& low = box.tMins();
        low.setX(low.x() + velocity.x());
        low.setY(low.y() + velocity.y());
        low.setZ(low.z() + velocity.z());
      } else {
        box.SignedExpand(velocity);
      }
      volume = box;
    }
  } else {
    volume = box;
  }
  q->m_aabbMin = aabbMin;
  q->m_aabbMax = aabbMax;
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  if (!isQuiet(proxy->m_collisionFilterGroup)) {
    main_.getAabb(proxy, aabbMin, aabbMax);
    return;
  }
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
  main_.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
  // The tree's own test of a leaf: its volume grown by the swept box, against the ray.
  for (QuietProxy* q : quiet_) {
    const btVector3 bounds[2] = {q->box.volume.Mins() - aabbMax, q->box.volume.Maxs() - aabbMin};
    btScalar tmin = 1.0f;
    if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, tmin, 0.0f,
                   rayCallback.m_lambda_max)) {
      needObject(*q);
      rayCallback.process(q);
    }
  }
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
  main_.aabbTest(aabbMin, aabbMax, callback);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (QuietProxy* q : quiet_)
    if (Intersect(q->box.volume, bounds)) {
      needObject(*q);
      callback.process(q);
    }
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Bullet's own step over the main tree. Its clean-up, which drops the pairs whose boxes parted, checks
  // every pair: with one tree, the crowd's many box overlaps had it do so each step, and a pair left over
  // would keep a trigger touching after it left.
  main_.m_needcleanup = true;
  main_.m_newpairs = std::max(main_.m_newpairs, pairs_.getNumOverlappingPairs());
  main_.calculateOverlappingPairs(dispatcher);
  // Each heard collider offers its pair with every quiet box it overlaps; the cache's filter decides, and a
  // pair already there is found rather than added twice. The dispatcher, next, needs both sides' objects.
  for (btBroadphaseProxy* p : heard_) {
    const btDbvtVolume& box = static_cast<btDbvtProxy*>(p)->leaf->volume;
    for (QuietProxy* q : quiet_)
      if (Intersect(q->box.volume, box) && pairs_.addOverlappingPair(p, q)) needObject(*q);
  }
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  main_.getBroadphaseAabb(aabbMin, aabbMax);
  for (const QuietProxy* q : quiet_) {
    aabbMin.setMin(q->box.volume.Mins());
    aabbMax.setMax(q->box.volume.Maxs());
  }
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
  main_.resetPool(dispatcher);
}

}  // namespace engine::physics_detail
