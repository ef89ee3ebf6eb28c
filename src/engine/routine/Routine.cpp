/*
 * Lets coroutines suspend, nest and end under the scheduler. Awaiting a child stores the caller as
 * its continuation and makes the child the entry's leaf; when the child ends, control and leaf
 * pass back to the caller. The wait awaitables only record in the current entry what is awaited
 * and since which frame, and a later scheduler step resumes the leaf.
 */
#include "engine/routine/Routine.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/object/Log.h"
#include "engine/object/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
namespace {

// Size-classed free lists for coroutine frames (64-byte classes up to 2 KiB). Main thread only.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 32;

struct FrameFreeList {
  std::vector<void*> lists[kClasses];
  ~FrameFreeList() {
    for (auto& l : lists)
      for (void* p : l) ::operator delete(p);
  }
};

FrameFreeList& FreeList() {
  static FrameFreeList freeList;
  return freeList;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  // Rounds up to whole classes: 100 bytes gives class 2, a 128-byte block. Sizes above 1984 bytes
  // give class 32 or more and go straight to the heap.
  std::size_t cls = (size + kClass - 1) / kClass;
  if (cls >= kClasses) return ::operator new(size);
  auto& list = FreeList().lists[cls];
  if (!list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  return ::operator new(cls * kClass);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
  // The class must be worked out exactly as in operator new, because the size alone tells whether
  // a block goes back to a list or to the heap.
  std::size_t cls = (size + kClass - 1) / kClass;
  if (cls >= kClasses) {
    ::operator delete(p);
    return;
  }
  FreeList().lists[cls].push_back(p);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> caller) noexcept {
  handle_.promise().continuation = caller;
  // The scheduler resumes the leaf, not the root, so a wait inside the child continues the child.
  // Returning its handle starts it at once.
  if (auto* e = RoutineScheduler::Current()) e->leaf = handle_;
  return handle_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  std::coroutine_handle<> next = h.promise().continuation;
  // Without a continuation this is the root: control goes back to the resume call, after which the
  // scheduler finds the root done.
  if (!next) return std::noop_coroutine();
  if (auto* e = RoutineScheduler::Current()) {
    // A stopped entry does not go on into the caller, so a child that threw ends the whole chain
    // here.
    if (e->stopped) return std::noop_coroutine();
    e->leaf = next;
  }
  return next;
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
  }
  log::Error("a routine stopped on an exception: " + what);
  if (auto* e = RoutineScheduler::Current()) e->stopped = true;
}

namespace {

void Suspend(RoutineScheduler::Wait wait, double wakeAt) {
  RoutineScheduler::Entry* e = RoutineScheduler::Current();
  if (!e) {
    log::Error("a routine awaited outside the engine's scheduler; it will never resume");
    return;
  }
  e->wait = wait;
  e->wakeAt = wakeAt;
  e->suspendFrame = Time::Current().frameCount;
}

}  // namespace

void NextFrame::await_suspend(std::coroutine_handle<>) const { Suspend(RoutineScheduler::Wait::NextFrame, 0); }
void EndOfFrame::await_suspend(std::coroutine_handle<>) const { Suspend(RoutineScheduler::Wait::EndOfFrame, 0); }
void WaitFixedStep::await_suspend(std::coroutine_handle<>) const {
  // Here wakeAt is the fixed time at suspension, not a target; StepFixed resumes once fixed time
  // has moved past it.
  Suspend(RoutineScheduler::Wait::FixedStep, Time::Current().fixedTime);
}
void WaitSeconds::await_suspend(std::coroutine_handle<>) const {
  Suspend(RoutineScheduler::Wait::Seconds, Time::Current().time + seconds);
}
void WaitRealtime::await_suspend(std::coroutine_handle<>) const {
  Suspend(RoutineScheduler::Wait::Realtime, Time::Current().unscaledTime + seconds);
}
void WaitUntil::await_suspend(std::coroutine_handle<>) {
  Suspend(RoutineScheduler::Wait::Until, 0);
  if (auto* e = RoutineScheduler::Current()) e->predicate = std::move(predicate);
}

}  // namespace engine
