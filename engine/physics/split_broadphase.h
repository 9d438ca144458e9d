#pragma once
// Bullet's broadphase in two parts. Triggers that nobody hears (a crowd of sharks, the water, untagged spots)
// are a flat list of boxes that is never searched for pairs among itself: the only pairs they can have that
// matter are with heard colliders, and those few scan the list each step. Everything else is Bullet's own
// dynamic tree, unchanged. Both share one pair cache and one serial of proxy ids, so pairs are keyed and
// ordered as with one tree; ray and box queries look at both. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

class SplitBroadphase : public btBroadphaseInterface {
 public:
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

  std::size_t quietCount() const { return quiet_.size(); }

 private:
  // A quiet proxy keeps its box in a leaf of its own, outside any tree: Bullet's pair clean-up reads a
  // proxy's leaf volume, and the volume is widened on moves exactly as the tree widens its leaves.
  struct QuietProxy : btDbvtProxy {
    QuietProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask);
    btDbvtNode box;
    std::size_t slot = 0;  // index in quiet_
  };

  bool isQuiet(int group) const { return (group & triggerGroup_) && !(group & heardGroup_); }

  int triggerGroup_;
  int heardGroup_;
  btHashedOverlappingPairCache pairs_;
  btDbvtBroadphase main_{&pairs_};
  int serial_ = 0;                         // proxy ids across both parts, in creation order
  std::vector<btBroadphaseProxy*> heard_;  // main proxies that may pair with quiet ones
  std::vector<QuietProxy*> quiet_;
};

}  // namespace engine::physics_detail
