/*
 * Replaces the global operator new and delete with malloc and free, and adds one to a process-wide
 * total on each new; delete leaves the total alone. While measuring is on and traces are left, a
 * new also prints its call stack.
 */
#include "tests/support/counting_allocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace counting_allocator {
namespace {
std::atomic<long> gAllocations{0};
std::atomic<long> gTraceLeft{0};
std::atomic<bool> gMeasuring{false};
thread_local bool gInTrace = false;

void printStack() {
  gInTrace = true;
  void* frames[32];
  const int n = backtrace(frames, 32);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  static const char kEnd[] = "----\n";
  if (write(STDERR_FILENO, kEnd, sizeof kEnd - 1) < 0) {
  }
  gInTrace = false;
}
}  // namespace

void counted() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // The total has already gone up here, so a new made by the tracing itself still counts but
  // cannot start another trace on its thread.
  if (!gMeasuring.load(std::memory_order_relaxed) || gInTrace) return;
  if (gTraceLeft.load(std::memory_order_relaxed) <= 0) return;
  gTraceLeft.fetch_sub(1, std::memory_order_relaxed);
  printStack();
}

long allocations() {
  return gAllocations.load(std::memory_order_relaxed);
}
void traceNext(long n) {
  gTraceLeft = n;
}
void setMeasuring(bool on) {
  gMeasuring = on;
}

}  // namespace counting_allocator

// In a file of their own so no call site sees malloc and free pair up with new and delete.
void* operator new(std::size_t n) {
  counting_allocator::counted();
  // malloc(0) may return null, which would look like a failure here.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  counting_allocator::counted();
  const auto align = static_cast<std::size_t>(a);
  // Rounds the size up to a multiple of the alignment: 20 bytes at 32 give 51 / 32 * 32 = 32.
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
