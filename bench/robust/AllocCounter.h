#pragma once
// Counts every heap allocation of this benchmark program: the global operator new is replaced (AllocCounter.cpp)
// by one that counts and then allocates as usual.

#include <cstdint>

namespace bench {

// Allocations made so far by every thread of the program.
[[nodiscard]] uint64_t AllocationCount();

// While on, the call stacks of the next `limit` allocations (of any thread) are written to stderr, so a
// benchmark can show where a frame allocates. Off again after `limit` stacks.
void TraceAllocations(bool on, int limit = 16);

}  // namespace bench
