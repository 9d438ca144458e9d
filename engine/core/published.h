#pragma once
// Published instances: the one component of a class that the rest of a game reaches by the class (a level's
// manager, the ad bridge). Each world keeps one slot per class, so a fresh world starts with none; a slot is
// a checked reference and reads empty once its component is destroyed.
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

namespace detail {
template <class T>
struct PublishedSlot {
  Ref<T> ref;
};
}  // namespace detail

// The slot itself: a component publishes itself by assigning `this`; the last one assigned is the one found.
template <class T>
Ref<T>& published(World& world) {
  return world.session<detail::PublishedSlot<T>>().ref;
}

// The published one while it lives and is not going away; otherwise the first live T in the world (null if
// there is none), which is then published.
template <class T>
T* publishedOrFirst(World& world) {
  Ref<T>& slot = published<T>(world);
  if (T* t = slot.get(); t && !t->destroyQueued()) return t;
  slot = world.findComponent<T>();
  return slot.get();
}

}  // namespace engine
