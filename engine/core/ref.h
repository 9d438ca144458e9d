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

// Old -> new addresses of one template copy: each copied object and component, by the address of its
// SceneObject or Component part.
struct CloneMap {
  struct Copy {
    void* address;
    LifeToken (*token)(const void* address);  // asked only for a copy that a Ref points at
  };
  std::unordered_map<const void*, Copy> targets;
};

struct TrackedRef {
  void* ref;
  void (*remap)(void* ref, const CloneMap& map);
};

// Life tokens are made when first asked for: most objects and components are never the target of a Ref, a
// delayed call or a physics record, and a token is a heap block of its own. `made` is the owner's flag that
// one exists (the owner sets it after the call), so that an owner without one costs no lookup at its end.
LifeToken lifeTokenOf(const void* owner, bool made);
// Lets the owner's token go (its watchers see it expire); called by the owner as it dies.
void endLife(const void* owner);

// Non-null only while a template copy is in progress on this thread.
std::vector<TrackedRef>*& cloneTracking();

// The life token and the address a Ref is remapped by: the SceneObject or Component the target is part of.
struct Target {
  LifeWatch alive;
  const void* key;
};
Target targetOf(const SceneObject* o);
Target targetOf(const Component* c);
Target targetOf(const Transform* t);

}  // namespace detail

// Copying a Ref never needs the target's complete type (components refer to each other across headers); only
// making one from a pointer does.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) {
      detail::Target t = detail::targetOf(p);
      alive_ = std::move(t.alive);
      key_ = t.key;
    }
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& o) : Ref(o.get()) {}

  Ref(const Ref& o) : ptr_(o.ptr_), key_(o.key_), alive_(o.alive_) { track(); }
  Ref(Ref&& o) noexcept : ptr_(o.ptr_), key_(o.key_), alive_(std::move(o.alive_)) { track(); }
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
  // The copy has the same layout as the original, so the target keeps its offset from the part it is
  // remapped by.
  static void remapThunk(void* self, const detail::CloneMap& map) {
    auto* r = static_cast<Ref*>(self);
    if (!r->get()) return;
    auto it = map.targets.find(r->key_);
    if (it == map.targets.end()) return;
    const auto offset = reinterpret_cast<const char*>(r->ptr_) - static_cast<const char*>(r->key_);
    r->ptr_ = reinterpret_cast<T*>(static_cast<char*>(it->second.address) + offset);
    r->key_ = it->second.address;
    r->alive_ = it->second.token(it->second.address);
  }

  T* ptr_ = nullptr;
  const void* key_ = nullptr;
  LifeWatch alive_;
};

}  // namespace engine
