/*
 * Serves small requests from per-thread free lists, one for each 16-byte size class, and cuts
 * fresh blocks from 64 KiB chunks when a list is empty. Blocks carry no header, so release() must
 * get the byte count given to allocate(): that number alone picks the list, or the heap.
 */
#include "engine/core/block_pool.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine::pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;  // the alignment a routine frame needs
constexpr std::size_t kClasses = kLargestBlock / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;

// The link lives inside the freed block itself, which the 16-byte minimum size leaves room for.
struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  FreeBlock* head[kClasses] = {};
  unsigned char* cursor = nullptr;  // the unused rest of the newest chunk
  std::size_t left = 0;
};

thread_local Lists tLists;

// Every chunk stays reachable from here, so a thread that ends leaves nothing that looks lost.
std::mutex gChunksMutex;
std::vector<void*>& chunks() {
  // Never deleted, so it outlives static destruction.
  static auto* list = new std::vector<void*>();
  return *list;
}

// Rounds up: 1 to 16 bytes give class 0, 17 gives 1, 1024 gives 63. Zero would wrap around, hence
// the callers raise it to 1.
std::size_t classOf(std::size_t bytes) {
  return (bytes + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (!kPooled || bytes > kLargestBlock) return ::operator new(bytes);
  Lists& l = tLists;
  const std::size_t c = classOf(bytes);
  if (FreeBlock* b = l.head[c]) {
    l.head[c] = b->next;
    return b;
  }
  const std::size_t size = (c + 1) * kGrain;
  // The old chunk's tail, at most 1008 bytes, is abandoned here.
  if (l.left < size) {
    void* chunk = ::operator new(kChunkBytes);
    {
      const std::lock_guard<std::mutex> lock(gChunksMutex);
      chunks().push_back(chunk);
    }
    l.cursor = static_cast<unsigned char*>(chunk);
    l.left = kChunkBytes;
  }
  void* block = l.cursor;
  l.cursor += size;
  l.left -= size;
  return block;
}

void release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes == 0) bytes = 1;
  if (!kPooled || bytes > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  // No lock is needed, as only this thread touches its lists.
  Lists& l = tLists;
  const std::size_t c = classOf(bytes);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = l.head[c];
  l.head[c] = b;
}

}  // namespace engine::pool
