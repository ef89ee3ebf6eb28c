/*
 * Keeps a flat list of pending calls and runs the ones that are due when Step is called.
 * Cancelling only flags an entry; the outermost Step later compacts the list and hands flagged
 * entries to a spare pool that Add draws from. Entries are held by pointer, so a callback may add
 * calls while the list is being walked.
 */
#include "engine/routine/InvokeScheduler.h"

#include "engine/object/Component.h"
#include "engine/object/Time.h"

namespace engine {

void InvokeScheduler::Add(Component* owner, std::string name, float delaySeconds, float rateSeconds,
                          std::function<void()> fn) {
  std::unique_ptr<Call> call;
  if (!spare_.empty()) {
    call = std::move(spare_.back());
    spare_.pop_back();
    call->cancelled = false;
  } else {
    call = std::make_unique<Call>();
  }
  call->owner = owner;
  call->ownerLife = owner->lifeToken();
  call->name = std::move(name);
  call->dueAt = Time::Current().time + delaySeconds;
  call->rate = rateSeconds;
  call->createdFrame = Time::Current().frameCount;
  call->fn = std::move(fn);
  calls_.push_back(std::move(call));
}

void InvokeScheduler::Cancel(const Component* owner, std::string_view name) {
  for (auto& c : calls_) {
    if (c->owner == owner && c->name == name) c->cancelled = true;
  }
}

void InvokeScheduler::CancelAll(const Component* owner) {
  for (auto& c : calls_) {
    if (c->owner == owner) c->cancelled = true;
  }
}

bool InvokeScheduler::IsInvoking(const Component* owner, std::string_view name) const {
  for (const auto& c : calls_) {
    if (!c->cancelled && c->owner == owner && c->name == name && !c->ownerLife.expired()) return true;
  }
  return false;
}

void InvokeScheduler::Step() {
  ++depth_;
  for (size_t i = 0; i < calls_.size(); ++i) {
    Call* c = calls_[i].get();
    if (c->cancelled) continue;
    if (c->ownerLife.expired()) {
      c->cancelled = true;
      continue;
    }
    // A call added during this frame waits for a later one, even with no delay.
    if (c->createdFrame >= Time::Current().frameCount || Time::Current().time + 1e-6 < c->dueAt) continue;
    if (c->rate >= 0) {
      // The due time advances from its old value, not from now, so late frames do not shift the
      // rhythm: due at 2.0 with rate 0.5 and run at 2.1, it is next due at 2.5.
      c->dueAt += c->rate > 0 ? c->rate : 1e-9;
      c->fn();
    } else {
      // Flagged before it runs, so IsInvoking is already false inside the callback, which may add
      // the same name again.
      c->cancelled = true;
      std::function<void()> fn = std::move(c->fn);
      fn();
    }
  }
  --depth_;
  // A nested Step must not compact, since that would shift entries under the outer loop.
  if (depth_ == 0) {
    size_t out = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
      if (!calls_[i]->cancelled) {
        calls_[out++] = std::move(calls_[i]);
      } else {
        Call& done = *calls_[i];
        done.fn = nullptr;  // what the call held goes now, not when the slot is next used
        done.ownerLife.reset();
        spare_.push_back(std::move(calls_[i]));
      }
    }
    calls_.resize(out);
  }
}

}  // namespace engine
