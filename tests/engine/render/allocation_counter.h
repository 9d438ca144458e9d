#pragma once
// Counts heap allocations made while armed (this test binary replaces the global operator new).
namespace allocation_counter {

void arm();
// Disarms and returns the allocations since arm().
long disarm();

}  // namespace allocation_counter
