#pragma once
// Counts every heap allocation of this benchmark program: the global operator new is replaced (AllocCounter.cpp)
// by one that counts and then allocates as usual.

#include <cstdint>

namespace bench {

// Allocations made so far by every thread of the program.
[[nodiscard]] uint64_t AllocationCount();

}  // namespace bench
