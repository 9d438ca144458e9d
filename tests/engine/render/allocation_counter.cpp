#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gArmed{false};
std::atomic<long> gCount{0};
}  // namespace

namespace allocation_counter {

void arm() {
  gCount = 0;
  gArmed = true;
}

long disarm() {
  gArmed = false;
  return gCount.load();
}

}  // namespace allocation_counter

// In a file of their own so no call site sees malloc and free pair up with new and delete.
void* operator new(std::size_t n) {
  if (gArmed.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
