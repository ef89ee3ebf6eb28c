/*
 * Replaces the program's global operator new and delete so that heap use can be counted. The new
 * forms end in Allocate or AllocateAligned, which raise one shared counter; Allocate also writes
 * the call stack to stderr while the trace budget lasts. Memory comes from malloc or
 * aligned_alloc, so each delete form is a plain free.
 */
#include "AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> allocations{0};
std::atomic<int> tracesLeft{0};
thread_local bool tracing = false;

// backtrace_symbols_fd writes straight to the descriptor without allocating; the guard stops backtrace's own
// first-use allocation from tracing itself.
void TraceThisAllocation(std::size_t size) {
  if (tracing || tracesLeft.load(std::memory_order_relaxed) <= 0) return;
  // The load above is only a cheap exit; this decrement decides. With one trace left and two
  // threads here, one gets 1 and prints, the other gets 0 and returns.
  if (tracesLeft.fetch_sub(1) <= 0) return;
  tracing = true;
  void* frames[24];
  const int n = ::backtrace(frames, 24);
  char line[64];
  const int len = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
  if (::write(STDERR_FILENO, line, size_t(len)) < 0) {}
  ::backtrace_symbols_fd(frames + 2, n - 2, STDERR_FILENO);
  tracing = false;
}

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  TraceThisAllocation(size);
  // malloc(0) may return null, which would pass for exhausted memory, so a zero size asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

// Counted but not traced, so the count can rise without a stack being printed.
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // Rounding up: 20 bytes at alignment 16 give 35 / 16 * 16 = 32.
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace bench {
uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
void TraceAllocations(bool on, int limit) { tracesLeft.store(on ? limit : 0); }
}  // namespace bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function would end the program, so failure becomes null here.
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
