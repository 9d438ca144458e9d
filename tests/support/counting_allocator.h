#pragma once
// Counts every heap allocation of the program that links it (it replaces the global operator new), for the
// benchmarks and tests that prove a steady frame allocates nothing. Link `trawler_counting_allocator`, and
// `trawler_counting_allocator_bullet` to count Bullet's own allocations too.
namespace counting_allocator {

// Allocations since the program started.
long allocations();

// From now on, while measuring, the next `n` allocations print their call stack to standard error (to find
// where they come from); 0 stops it.
void traceNext(long n);
void setMeasuring(bool on);

}  // namespace counting_allocator
