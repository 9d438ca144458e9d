#pragma once
// The sharks of a world steered in one pass. The first shark whose frame hook runs in a frame steps every
// live shark of its world, in creation order, and the later sharks' hooks find the pass done. A shark's
// steering moves only that shark and reads only its target and the player, which are no sharks, so the pass
// gives every shark the pose its own hook would have given it. The turns are worked out first, all in one
// tight loop, several sharks at a time, and each shark then takes its planned turn only if what it was worked
// out from is unchanged.
#include <cstdint>
#include <vector>

#include "game/level/sharks.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace trawler {

class SharkCrowd {
 public:
  static void join(Enemy_Shark_Attack& shark);
  static void leave(Enemy_Shark_Attack& shark);
  // Steers the crowd of the shark's world, once a frame.
  static void frame(Enemy_Shark_Attack& shark);

 private:
  struct Member {
    std::uint64_t order;  // the object's id: objects are numbered as they are created
    Enemy_Shark_Attack* shark;
    engine::Transform* transform;
  };
  const engine::World* world_ = nullptr;
  std::uint64_t steppedFrame_ = ~std::uint64_t{0};
  std::vector<Member> members_;
  std::vector<Enemy_Shark_Attack::Turn> turns_;  // this frame's turns, one per member
  std::vector<char> planned_;
  // The planned turns' inputs side by side, for the batched look rotations and interpolations.
  std::vector<glm::vec3> toward_, ahead_;
  std::vector<glm::quat> from_, look_, unit_;
  std::vector<float> factor_;

  static SharkCrowd* of(const engine::World& w, bool create);
  void step(float dt);
};

}  // namespace trawler
