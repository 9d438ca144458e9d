#pragma once
// Checked references between scene objects and components: a Ref reads as empty once its target is destroyed.
// While a template is being copied, every Ref copied into the copy is recorded so that references into the
// template's own tree can be pointed at the corresponding copies afterwards.
#include <cassert>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;
class Component;
class Transform;

using LifeToken = std::shared_ptr<const bool>;
using LifeWatch = std::weak_ptr<const bool>;

namespace detail {

// Old -> new pointers of one template copy.
struct CloneMap {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
};

struct TrackedRef {
  void* ref;
  void (*remap)(void* ref, const CloneMap& map);
};

// Non-null only while a template copy is in progress on this thread.
std::vector<TrackedRef>*& cloneTracking();

LifeWatch watchOf(const SceneObject* o);
LifeWatch watchOf(const Component* c);
LifeWatch watchOf(const Transform* t);
SceneObject* remapObject(const SceneObject* o, const CloneMap& map);
Component* remapComponent(const Component* c, const CloneMap& map);
Transform* remapTransform(const Transform* t, const CloneMap& map);

}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) alive_ = detail::watchOf(p);
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  Ref(const Ref& o) : ptr_(o.ptr_), alive_(o.alive_) { track(); }
  Ref(Ref&& o) noexcept : ptr_(o.ptr_), alive_(std::move(o.alive_)) { track(); }
  Ref& operator=(const Ref& o) = default;
  Ref& operator=(Ref&& o) noexcept = default;
  Ref& operator=(T* p) { return *this = Ref(p); }

  T* get() const { return (ptr_ && !alive_.expired()) ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferenced an empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  void track() {
    if (auto* list = detail::cloneTracking(); list && ptr_) list->push_back({this, &Ref::remapThunk});
  }
  static void remapThunk(void* self, const detail::CloneMap& map) {
    auto* r = static_cast<Ref*>(self);
    T* cur = r->get();
    if (!cur) return;
    T* next = nullptr;
    // Objects and transforms first: those branches need no complete type, so a Ref<SceneObject> works where
    // SceneObject is only declared.
    if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, const SceneObject>) {
      next = detail::remapObject(cur, map);
    } else if constexpr (std::is_same_v<T, Transform>) {
      next = detail::remapTransform(cur, map);
    } else if constexpr (std::is_base_of_v<Component, T>) {
      if (Component* c = detail::remapComponent(cur, map)) next = dynamic_cast<T*>(c);
    }
    if (next) *r = Ref(next);
  }

  T* ptr_ = nullptr;
  LifeWatch alive_;
};

}  // namespace engine
