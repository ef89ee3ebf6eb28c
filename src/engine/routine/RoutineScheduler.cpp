/*
 * Drives routines through a list of entries, each holding the root coroutine, the innermost one to
 * resume and what it waits for. Start runs a routine at once up to its first wait; after that the
 * fixed, update and end-of-frame steps resume the entries whose wait is met. Stopping or finishing
 * only sets flags, and Purge destroys and recycles such entries once depth_ is back to zero.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/object/Component.h"
#include "engine/object/Time.h"

namespace engine {
namespace {

thread_local RoutineScheduler::Entry* g_current = nullptr;

// Waits are met a hair early so that sums of frame times that round just under the target still count.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

RoutineScheduler::Entry* RoutineScheduler::Current() { return g_current; }

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  std::unique_ptr<Entry> e;
  if (!free_.empty()) {
    e = std::move(free_.back());
    free_.pop_back();
  } else {
    e = std::make_unique<Entry>();
  }
  // A recycled entry gets a fresh id, so an id kept from an earlier routine does not match it. Ids
  // start at 1, which leaves 0 to mean that nothing was started.
  e->id = nextId_++;
  e->owner = owner;
  e->ownerLife = owner ? std::weak_ptr<LifeToken>(owner->lifeToken()) : std::weak_ptr<LifeToken>();
  e->root = std::move(routine);
  e->leaf = e->root.handle_;
  e->wait = Wait::None;
  e->stopped = e->finished = false;
  // The routine may start others while it runs and so grow the vector, but that moves only the
  // owning pointers; the entry itself stays where it is.
  Entry* raw = e.get();
  RoutineId id = raw->id;
  entries_.push_back(std::move(e));
  Resume(*raw);
  return id;
}

void RoutineScheduler::Resume(Entry& e) {
  // Resumes nest when a routine starts another, so the outer entry has to become current again
  // afterwards.
  Entry* previous = g_current;
  g_current = &e;
  ++depth_;
  // Cleared before resuming, so that None afterwards shows that no scheduler wait was recorded.
  e.wait = Wait::None;
  e.predicate = nullptr;
  e.leaf.resume();
  --depth_;
  g_current = previous;
  if (e.root.done()) e.finished = true;
  // A routine that ended its wait with an awaitable outside the scheduler never resumes.
  if (!e.finished && e.wait == Wait::None) e.stopped = true;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e->id == id) e->stopped = true;
  }
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    if (e->owner == owner) e->stopped = true;
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (const auto& e : entries_) {
    if (e->id == id) return !e->stopped && !e->finished;
  }
  return false;
}

size_t RoutineScheduler::count() const {
  size_t n = 0;
  for (const auto& e : entries_) n += !e->stopped && !e->finished;
  return n;
}

template <class Pred>
void RoutineScheduler::Step(Pred due) {
  ++depth_;
  // Walks by index and rereads the size, because a resumed routine may append entries and make
  // iterators invalid.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry* e = entries_[i].get();
    if (e->stopped || e->finished) continue;
    if (e->owner && e->ownerLife.expired()) {
      e->stopped = true;
      continue;
    }
    if (due(*e)) Resume(*e);
  }
  --depth_;
  if (depth_ == 0) Purge();
}

void RoutineScheduler::StepFixed() {
  Step([](Entry& e) { return e.wait == Wait::FixedStep && Time::Current().fixedTime > e.wakeAt; });
}

void RoutineScheduler::StepUpdate() {
  const int64_t frame = Time::Current().frameCount;
  Step([frame](Entry& e) {
    // A wait begun in this frame is not met in it, so even a zero-second wait lasts until the next
    // frame.
    if (e.suspendFrame >= frame) return false;
    switch (e.wait) {
      case Wait::NextFrame: return true;
      case Wait::Seconds: return Time::Current().time + kTimeEpsilon >= e.wakeAt;
      case Wait::Realtime: return Time::Current().unscaledTime + kTimeEpsilon >= e.wakeAt;
      case Wait::Until: return e.predicate && e.predicate();
      default: return false;
    }
  });
}

void RoutineScheduler::StepEndOfFrame() {
  const int64_t frame = Time::Current().frameCount;
  // Entries that await the end of frame again while it runs go on to the next frame's.
  size_t count = entries_.size();
  ++depth_;
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry* e = entries_[i].get();
    if (e->stopped || e->finished || e->wait != Wait::EndOfFrame || e->suspendFrame > frame) continue;
    if (e->owner && e->ownerLife.expired()) {
      e->stopped = true;
      continue;
    }
    Resume(*e);
    // Waiting again in frame 10 sets this to 11, so another pass in frame 10 skips the entry and
    // frame 11 takes it.
    if (e->wait == Wait::EndOfFrame) e->suspendFrame = frame + 1;
  }
  --depth_;
  if (depth_ == 0) Purge();
}

void RoutineScheduler::Purge() {
  size_t out = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->stopped || entries_[i]->finished) dying_.push_back(std::move(entries_[i]));
    else entries_[out++] = std::move(entries_[i]);
  }
  entries_.resize(out);
  // Frames are destroyed only after the list is consistent: their destructors may start or stop routines.
  for (auto& dead : dying_) {
    // Destroys the coroutine frame and its locals now, not when the entry is next reused.
    dead->root = Routine();
    dead->predicate = nullptr;
    dead->owner = nullptr;
    free_.push_back(std::move(dead));
  }
  dying_.clear();
}

void RoutineScheduler::Clear() {
  // Called from inside a routine, this only flags the entries; a later Purge destroys them, since
  // a coroutine must not be destroyed while it is running.
  for (auto& e : entries_) e->stopped = true;
  if (depth_ == 0) {
    Purge();
    free_.clear();
  }
}

}  // namespace engine
