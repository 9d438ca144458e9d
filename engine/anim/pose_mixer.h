#pragma once
// Samples weighted clips onto the transforms under an animated object. Every channel that any clip has
// animated since binding is written on each apply: channels the current clips leave out, or the share of
// weight below 1, go back to the pose the target had when it was first animated (its rest pose).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/block_pool.h"
#include "engine/core/ref.h"

namespace engine {

class Transform;
class SceneObject;

// Whether nothing but drawing can see an object (AnimationSystem::setUnseenTest).
using UnseenTest = std::function<bool(const SceneObject&)>;

// A mix is begin(), add() and apply() called together, one mix at a time on a thread: the sums of the mix in
// progress are kept beside the mixers rather than in every binding of every mixer.
class PoseMixer {
 public:
  void begin();
  void add(Transform& root, const AnimationClip& clip, float time, float weight);
  // Writes the mixed pose. With `unseen`, a target that it and everything below it pass is left as it is:
  // nothing could tell its pose. The test is asked again whenever `version`, the world's
  // componentSetVersion(), changes.
  void apply(const UnseenTest* unseen = nullptr, std::uint64_t version = 0);
  // Whether a whole mix of these clips (null for none) would write nothing: each has been mixed before, and
  // every target bound so far is unseen. The caller may then skip the sampling too.
  bool writesNothing(const UnseenTest* unseen, std::uint64_t version, const AnimationClip* a,
                     const AnimationClip* b) {
    // Inline for the last answer while it holds: every frame of an unseen crowd's animators asks it.
    if (unseen && !bindings_.empty() && answer_.nothing && answer_.version == version && answer_.a == a &&
        answer_.b == b)
      return true;
    return findWritesNothing(unseen, version, a, b);
  }
  // Forgets the bound targets and their rest poses.
  void reset() {
    bindings_.clear();
    mixed_.clear();
    answer_ = {};
  }

 private:
  struct Binding {
    std::string path;
    Ref<Transform> target;
    float rest[kChannelCount] = {};
    unsigned bound = 0;  // bit per channel ever animated
    bool reported = false;
    bool unseen = false;
    std::uint64_t unseenAsked = ~std::uint64_t{0};  // World::componentSetVersion() when `unseen` was found
  };
  Binding* bind(Transform& root, const std::string& path, const AnimationClip& clip);
  bool findWritesNothing(const UnseenTest* unseen, std::uint64_t version, const AnimationClip* a,
                         const AnimationClip* b);
  bool refreshUnseen(Binding& b, const UnseenTest& unseen, std::uint64_t version);

  std::vector<Binding> bindings_;
  pool::PooledVector<const AnimationClip*> mixed_;  // every clip added since the last reset (one or two)
  // The last answer of writesNothing() and what it was asked for: it holds while the component set and the
  // clips stay (a target destroyed changes the component set too).
  struct Answer {
    std::uint64_t version = ~std::uint64_t{0};
    const AnimationClip* a = nullptr;
    const AnimationClip* b = nullptr;
    bool nothing = false;
  } answer_;
};

// The transform at `path` under `root` ("" is root; names separated by '/'), or null.
Transform* findPath(Transform& root, std::string_view path);

}  // namespace engine
