#pragma once
// Small blocks for what the frame loop makes and drops all the time (routine frames and their waits, tweens,
// voices): free lists per size class, per thread, so a running game stops calling the heap once its lists
// have grown to their working size. Freed blocks go back to the list of the thread that frees them; the
// chunks they are cut from live as long as the process. Under AddressSanitizer every block comes from the
// heap, so the sanitizer still sees each one.
#include <cstddef>
#include <new>
#include <vector>

namespace engine::pool {

inline constexpr std::size_t kLargestBlock = 1024;  // bigger requests go to the heap

void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;

// For std::allocate_shared and the standard containers.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: converting, as allocators must
  T* allocate(std::size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool::release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

// A vector whose storage comes from the pool: for the short lists every scene object keeps.
template <class T>
using PooledVector = std::vector<T, Allocator<T>>;

// Class-level operators for a type whose objects come from the pool.
#define ENGINE_POOLED_OBJECT                                             \
  static void* operator new(std::size_t bytes) {                         \
    return ::engine::pool::allocate(bytes);                              \
  }                                                                      \
  static void operator delete(void* block, std::size_t bytes) noexcept { \
    ::engine::pool::release(block, bytes);                               \
  }

}  // namespace engine::pool
