// Bullet's own allocations go through the counter from the first one on.
#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

namespace counting_allocator {
void counted();
}

namespace {
void* countedMalloc(size_t n) {
  counting_allocator::counted();
  return std::malloc(n);
}
void countedFree(void* p) {
  std::free(p);
}

[[maybe_unused]] const bool gBulletCounted = (btAlignedAllocSetCustom(countedMalloc, countedFree), true);
}  // namespace
