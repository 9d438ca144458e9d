/*
 * Blends weighted clips onto the transforms under a root. begin() zeroes the thread's sums, add()
 * samples each curve into them through the binding for its path, and apply() turns the sums into
 * poses, with rest values filling whatever weight is missing. Sums and bindings share an index, so
 * another mixer's begin() on the same thread must not fall between these calls.
 * findWritesNothing() tells a caller when the whole mix can be skipped because its targets are
 * unseen.
 */
#include "engine/anim/pose_mixer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace engine {
namespace {
bool isRotation(int c) {
  return c >= static_cast<int>(Channel::RotationX) && c <= static_cast<int>(Channel::RotationZ);
}
// One bit per Channel value, three for each group; the shifts by channel index in add() and
// apply() rely on that order.
constexpr unsigned kPositionBits = 0b000000111, kRotationBits = 0b000111000, kScaleBits = 0b111000000;

// The weighted sums of the mix in progress, by binding.
struct MixSums {
  float sum[kChannelCount] = {};
  float weight[kChannelCount] = {};
};
std::vector<MixSums>& mixSums() {
  thread_local std::vector<MixSums> sums;
  return sums;
}

bool unseenTree(const Transform& t, const UnseenTest& unseen) {
  if (!unseen(t.object())) return false;
  for (const Transform* c : t.children())
    if (!unseenTree(*c, unseen)) return false;
  return true;
}
}  // namespace

Transform* findPath(Transform& root, std::string_view path) {
  Transform* at = &root;
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    // With no slash left, substr() takes the whole remainder: "arm/hand" looks up arm, then hand.
    at = at->find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

void PoseMixer::begin() {
  mixSums().assign(bindings_.size(), MixSums{});
}

PoseMixer::Binding* PoseMixer::bind(Transform& root, const std::string& path, const AnimationClip& clip) {
  Binding* b = nullptr;
  for (Binding& x : bindings_)
    if (x.path == path) b = &x;
  if (!b) {
    // Growing the vector may move the bindings, so a returned pointer holds only until the next
    // bind().
    bindings_.push_back({});
    b = &bindings_.back();
    b->path = path;
  }
  if (b->target) return b;
  // Not found yet (or destroyed): look again, as the scene may add the part later.
  Transform* t = findPath(root, path);
  if (!t) {
    if (!b->reported)
      log("animation: clip '" + clip.name() + "' animates '" + path + "', which is not under '" +
          root.object().name() + "'");
    b->reported = true;
    return nullptr;
  }
  b->target = t;
  // A newly found target starts over: no channel counts as animated, its present pose becomes the
  // rest pose, and the unseen answer is forgotten.
  b->bound = 0;
  b->unseenAsked = ~std::uint64_t{0};
  const glm::vec3 p = t->localPosition(), e = t->localEulerAngles(), s = t->localScale();
  const float rest[kChannelCount] = {p.x, p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z};
  std::copy(std::begin(rest), std::end(rest), std::begin(b->rest));
  return b;
}

void PoseMixer::add(Transform& root, const AnimationClip& clip, float time, float weight) {
  if (weight <= 0.0f) return;
  if (std::find(mixed_.begin(), mixed_.end(), &clip) == mixed_.end()) mixed_.push_back(&clip);
  for (const ClipCurve& cc : clip.curves()) {
    Binding* b = bind(root, cc.path, clip);
    if (!b) continue;
    const auto index = static_cast<std::size_t>(b - bindings_.data());
    std::vector<MixSums>& sums = mixSums();
    // bind() may have added a binding since begin() sized the sums.
    if (index >= sums.size()) sums.resize(index + 1);
    const int c = static_cast<int>(cc.channel);
    // For rotations this becomes an offset: rest 350 and sample 10 give 20, not -340.
    float v = cc.curve.evaluate(time);
    // Angles blend the short way round, relative to the rest pose.
    if (isRotation(c)) v = math::deltaAngle(b->rest[c], v);
    sums[index].sum[c] += weight * v;
    sums[index].weight[c] += weight;
    b->bound |= 1u << c;
  }
}

bool PoseMixer::refreshUnseen(Binding& b, const UnseenTest& unseen, std::uint64_t version) {
  if (b.unseenAsked != version) {
    b.unseenAsked = version;
    b.unseen = unseenTree(*b.target.get(), unseen);
  }
  return b.unseen;
}

bool PoseMixer::findWritesNothing(const UnseenTest* unseen, std::uint64_t version, const AnimationClip* a,
                                  const AnimationClip* b) {
  if (!unseen || bindings_.empty()) return false;
  // Stored as false first, so that an early return cannot leave an older positive answer standing.
  answer_ = {version, a, b, false};
  // A clip not mixed yet may animate targets that have no binding to test.
  for (const AnimationClip* clip : {a, b})
    if (clip && std::find(mixed_.begin(), mixed_.end(), clip) == mixed_.end()) return false;
  for (Binding& binding : bindings_)
    if (!binding.target || !refreshUnseen(binding, *unseen, version)) return false;
  answer_.nothing = true;
  return true;
}

void PoseMixer::apply(const UnseenTest* unseen, std::uint64_t version) {
  const std::vector<MixSums>& sums = mixSums();
  static const MixSums kNone;
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    Transform* t = b.target.get();
    if (!t || !b.bound) continue;
    if (unseen && refreshUnseen(b, *unseen, version)) continue;
    const MixSums& mix = i < sums.size() ? sums[i] : kNone;
    float out[kChannelCount];
    for (int c = 0; c < kChannelCount; ++c) {
      const float w = mix.weight[c];
      const float base = isRotation(c) ? 0.0f : b.rest[c];  // rotations are summed as offsets from rest
      // Missing weight goes to the rest value: rest 2 and a sample of 6 at weight 0.25 give 1.5 +
      // 0.75 * 2 = 3. From 1 up the sum is averaged instead: samples 4 and 8 at weight 1 each give
      // 12 / 2 = 6.
      float v;
      if (w <= 0.0f)
        v = base;
      else if (w >= 1.0f)
        v = mix.sum[c] / w;
      else
        v = mix.sum[c] + (1.0f - w) * base;
      out[c] = isRotation(c) ? b.rest[c] + v : v;
    }
    // Position and scale channels that no clip has animated keep their current value, so other
    // code can go on changing them.
    auto pick = [&](int c, float current) { return (b.bound >> c) & 1u ? out[c] : current; };
    if (b.bound & kPositionBits) {
      const glm::vec3 cur = t->localPosition();
      t->setLocalPosition({pick(0, cur.x), pick(1, cur.y), pick(2, cur.z)});
    }
    // The rotation is rebuilt from Euler angles; unanimated angles keep their rest value, since the
    // current rotation's Euler triple need not be the one the rest pose was read as.
    if (b.bound & kRotationBits) t->setLocalEulerAngles({out[3], out[4], out[5]});
    if (b.bound & kScaleBits) {
      const glm::vec3 cur = t->localScale();
      t->setLocalScale({pick(6, cur.x), pick(7, cur.y), pick(8, cur.z)});
    }
  }
}

}  // namespace engine
