#pragma once
// Bullet's broadphase in two parts. Triggers that nobody hears (a crowd of sharks, the water, untagged spots)
// are a flat list of boxes that is never searched for pairs among itself: the only pairs they can have that
// matter are with heard colliders, and those few scan the list each step. Everything else is Bullet's own
// dynamic tree, unchanged. Both share one pair cache and one serial of proxy ids, so pairs are keyed and
// ordered as with one tree; ray and box queries look at both.
//
// A quiet proxy has no collision object of its own most of the time: its owner (what the world gave when it
// made the proxy) is asked for one when a pair with it begins or a query reaches it, and lets it go again
// once the proxy has no pair left (releaseUnpaired). Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/block_pool.h"

namespace engine::physics_detail {

class SplitBroadphase : public btBroadphaseInterface {
 public:
  // Makes and frees the collision objects of quiet proxies, by their owners.
  class QuietObjects {
   public:
    virtual ~QuietObjects() = default;
    virtual btCollisionObject* make(void* owner) = 0;
    virtual void release(void* owner) = 0;
  };

  // Proxies whose filter group has `triggerGroup` but not `heardGroup` go in the quiet list; those with
  // `heardGroup` are the ones that scan it.
  SplitBroadphase(int triggerGroup, int heardGroup);
  ~SplitBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;
  void printStats() override {}

  void setQuietObjects(QuietObjects* objects) { objects_ = objects; }
  // A quiet proxy, made as createProxy would have made it (the same serial), without a collision object.
  btBroadphaseProxy* createQuietProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* owner,
                                      int group, int mask);
  // setAabb for a proxy known to be quiet (the world's own box updates), without the virtual call.
  void setQuietAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax);
  // The owner given to createQuietProxy.
  static void* ownerOf(const btBroadphaseProxy* quietProxy) {
    return static_cast<const QuietProxy*>(quietProxy)->owner;
  }
  // Quiet proxies that have a collision object but no pair give it back.
  void releaseUnpaired();

  std::size_t quietCount() const { return quiet_.size(); }

 private:
  // A quiet proxy keeps its box in a leaf of its own, outside any tree: Bullet's pair clean-up reads a
  // proxy's leaf volume, and the volume is widened on moves exactly as the tree widens its leaves.
  struct QuietProxy : btDbvtProxy {
    // One per shark of a crowd: from the block pool, without the aligned heap block's header and slack.
    ENGINE_POOLED_OBJECT
    QuietProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask);
    btDbvtNode box;
    void* owner = nullptr;
    std::uint32_t slot = 0;  // index in quiet_
    int pairs = 0;           // in the pair cache
    int objectSlot = -1;     // index in withObject_, while it has a collision object
  };

  // Counts each quiet proxy's pairs as the cache adds and removes them.
  class PairCounter : public btOverlappingPairCallback {
   public:
    explicit PairCounter(const SplitBroadphase& owner) : owner_(owner) {}
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override;
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

   private:
    void count(btBroadphaseProxy* p, int by) const;
    const SplitBroadphase& owner_;
  };

  bool isQuiet(int group) const { return (group & triggerGroup_) && !(group & heardGroup_); }
  // Gives a quiet proxy its collision object, asked of its owner, if it has none.
  void needObject(QuietProxy& q);
  void dropObjectSlot(QuietProxy& q);

  int triggerGroup_;
  int heardGroup_;
  btHashedOverlappingPairCache pairs_;
  btDbvtBroadphase main_{&pairs_};
  int serial_ = 0;                         // proxy ids across both parts, in creation order
  std::vector<btBroadphaseProxy*> heard_;  // main proxies that may pair with quiet ones
  std::vector<QuietProxy*> quiet_;
  std::vector<QuietProxy*> withObject_;
  QuietObjects* objects_ = nullptr;
  PairCounter counter_{*this};
};

}  // namespace engine::physics_detail
