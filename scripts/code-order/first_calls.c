// Linked into the scratch build of scripts/code-order/record.sh, whose code is built with
// -fsanitize-coverage=func,trace-pc-guard: notes each function the first time it runs and, at exit, appends
// their addresses (from the program's load address, in first-call order) to the file $TRAWLER_FIRST_CALLS.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { kMaxCalls = 1 << 20 };
static void* calls[kMaxCalls];
static int count;

void __sanitizer_cov_trace_pc_guard_init(uint32_t* start, uint32_t* stop) {
  static uint32_t next;
  for (uint32_t* guard = start; guard < stop; ++guard) *guard = ++next;
}

void __sanitizer_cov_trace_pc_guard(uint32_t* guard) {
  if (!*guard) return;
  *guard = 0;  // only the first call
  if (count < kMaxCalls) calls[count++] = __builtin_return_address(0);
}

// After the program's own static destructors, which are calls of the run too.
__attribute__((destructor(101))) static void writeCalls(void) {
  const char* path = getenv("TRAWLER_FIRST_CALLS");
  if (!path) return;
  Dl_info self;
  if (!dladdr((void*)&writeCalls, &self)) return;
  FILE* out = fopen(path, "a");
  if (!out) return;
  for (int i = 0; i < count; ++i)
    fprintf(out, "%lx\n", (unsigned long)((char*)calls[i] - (char*)self.dli_fbase));
  fclose(out);
}
