/*
 * Keeps tweens as pooled states addressed by slot and generation, and drives them frame by frame.
 * Create takes a waiting slot or grows the pool; Step passes each due state to Advance, which
 * turns elapsed time into eased progress for the body; Finish retires a state. During a Step, a
 * retired state is only marked, and its callables are cleared and its slot put back on the free
 * list after the loop, so code still running from that state keeps it intact.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"

namespace engine::tween {
TweenManager& Manager() { return Engine::Current().tweens(); }

TimeMode DefaultTimeMode() { return Manager().defaultMode; }
void SetDefaultTimeMode(TimeMode mode) { Manager().defaultMode = mode; }

// ---- Tween (the reference) ----

TweenState* Tween::Get() const {
  // A reference resolves only while its slot is alive under the same generation: one made with
  // generation 3 yields null once the slot is reused as generation 4.
  if (!manager_ || slot_ >= manager_->slots_.size()) return nullptr;
  TweenState* t = manager_->slots_[slot_].get();
  return (t->alive && t->generation == gen_) ? t : nullptr;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* t = Get()) t->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (auto* t = Get()) {
    t->ease = ease;
    t->overshoot = overshoot;
  }
  return *this;
}
Tween& Tween::SetTimeMode(TimeMode mode) {
  if (auto* t = Get()) t->mode = mode;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* t = Get()) {
    // Zero counts as one pass; negative values are kept, and Advance treats them as endless.
    t->loops = loops == 0 ? 1 : loops;
    t->loopType = type;
  }
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  if (auto* t = Get()) t->target = target;
  return *this;
}
Tween& Tween::SetLink(const Object& object) {
  if (auto* t = Get()) {
    t->linked = true;
    t->link = object.lifeToken();
  }
  return *this;
}
Tween& Tween::OnComplete(TweenCallback fn) {
  if (auto* t = Get()) t->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(TweenCallback fn) {
  if (auto* t = Get()) t->onUpdate = std::move(fn);
  return *this;
}
bool Tween::IsActive() const { return Get() != nullptr; }
void Tween::Kill(bool complete) {
  if (auto* t = Get()) manager_->KillOne(*t, complete);
}

// ---- manager ----

void TweenManager::Reserve(size_t count) {
  if (slots_.size() >= count) return;
  const size_t first = slots_.size();
  slots_.reserve(count);
  freeSlots_.reserve(count);
  std::vector<uint32_t> made;
  made.reserve(count - first);
  // Slots are listed highest first because Create pops from the back. Growing from 2 to 5 gives 4,
  // 3, 2, put in front of the waiting slots, so those go out first, then 2, 3, 4.
  for (size_t slot = count; slot-- > first;) made.push_back(uint32_t(slot));
  while (slots_.size() < count) slots_.push_back(std::make_unique<TweenState>());
  freeSlots_.insert(freeSlots_.begin(), made.begin(), made.end());
}

Tween TweenManager::Create(float durationSeconds, TweenBody body) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = uint32_t(slots_.size());
    slots_.push_back(std::make_unique<TweenState>());
  }
  TweenState& t = *slots_[slot];
  // The generation must outlive the reset below; if it fell back to 0, an old reference could
  // match a later tween in this slot.
  uint32_t generation = t.generation + 1;
  t = TweenState{};
  t.generation = generation;
  t.alive = true;
  t.duration = std::max(0.0f, durationSeconds);
  t.mode = defaultMode;
  t.createdFrame = Time::Current().frameCount;
  t.body = std::move(body);
  return Tween(this, slot, generation);
}

void TweenManager::Finish(TweenState& t, bool runCompletion) {
  if (!t.alive) return;
  // Cleared before the callback runs, so killing this tween from inside its own completion does
  // nothing. The slot joins the free list only afterwards, so a tween created by the callback
  // cannot take it.
  t.alive = false;
  t.needsFree = true;
  if (runCompletion && t.onComplete) {
    TweenCallback fn = std::move(t.onComplete);
    fn();
  }
  if (depth_ == 0) {
    // Outside a step nothing is running this tween's functions: free now.
    t.needsFree = false;
    t.body = {};
    t.onComplete = nullptr;
    t.onUpdate = nullptr;
    // A state does not know its own index, so the slot is found by address.
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].get() == &t) freeSlots_.push_back(uint32_t(i));
    }
  }
}

void TweenManager::KillOne(TweenState& t, bool complete) {
  if (!t.alive) return;
  if (complete) {
    // The body must read its start value before it is asked for an end value; a punch, for one,
    // ends by writing that start value back.
    if (!t.started) {
      t.started = true;
      if (t.body) t.body(true, 0);
    }
    // An even, finite number of yoyo passes ends back at the start: 2 loops finish at 0, 3 loops
    // at 1.
    bool yoyoEnd = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
    if (t.body) t.body(false, yoyoEnd ? 0.0f : 1.0f);
  }
  Finish(t, complete);
}

void TweenManager::Advance(TweenState& t, float dt) {
  if (t.delayElapsed < t.delay) {
    t.delayElapsed += dt;
    // The tolerance keeps rounding from costing an extra frame. Otherwise the excess carries over:
    // a delay of 0.1 reached at 0.13 leaves 0.03 for the tween.
    if (t.delayElapsed + 1e-7f < t.delay) return;
    dt = t.delayElapsed - t.delay;  // the time past the delay counts towards the tween
    t.delayElapsed = t.delay;
  }
  if (!t.started) {
    t.started = true;
    if (t.body) t.body(true, 0);
    if (!t.alive) return;
  }
  t.elapsed += dt;
  // One long frame can finish several passes. With duration 0.1 and elapsed 0.25, an endless tween
  // writes its end value twice, then continues at progress 0.5.
  while (t.alive) {
    bool reversed = t.loopType == LoopType::Yoyo && (t.loopsDone % 2 == 1);
    bool loopEnded = t.elapsed + 1e-6f >= t.duration;
    float p = loopEnded ? 1.0f : t.elapsed / t.duration;
    float eased = Evaluate(t.ease, p, t.overshoot);
    if (t.body) t.body(false, reversed ? 1 - eased : eased);
    // The body and onUpdate may kill this tween, so alive is checked again after each call.
    if (!t.alive) return;
    if (t.onUpdate) t.onUpdate();
    if (!t.alive || !loopEnded) return;
    ++t.loopsDone;
    if (t.loops >= 0 && t.loopsDone >= t.loops) {
      Finish(t, true);
      return;
    }
    t.elapsed -= t.duration;
    if (t.duration <= 0) return;  // an endless zero-length loop advances once per frame
  }
}

void TweenManager::Step(float gameDelta, float realDelta) {
  ++depth_;
  // The count is fixed before the loop, so slots added by callbacks wait for the next step; a
  // waiting slot reused meanwhile is skipped by the createdFrame test.
  const size_t count = slots_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenState& t = *slots_[i];
    if (!t.alive) continue;
    if (t.createdFrame == Time::Current().frameCount) continue;
    // Tested before Advance, since the body's setter may point into the destroyed object.
    if (t.linked && t.link.expired()) {
      Finish(t, false);
      continue;
    }
    Advance(t, t.mode == TimeMode::Game ? gameDelta : realDelta);
  }
  --depth_;
  // Reads the current size, so tweens both made and killed during the pass are reclaimed too.
  for (size_t i = 0; i < slots_.size(); ++i) {
    TweenState& t = *slots_[i];
    if (t.needsFree) {
      t.needsFree = false;
      t.body = {};
      t.onComplete = nullptr;
      t.onUpdate = nullptr;
      freeSlots_.push_back(uint32_t(i));
    }
  }
}

// A null target matches the live tweens that were given no target.
int TweenManager::KillTarget(const void* target, bool complete) {
  int n = 0;
  for (size_t i = 0; i < slots_.size(); ++i) {
    TweenState& t = *slots_[i];
    if (t.alive && t.target == target) {
      KillOne(t, complete);
      ++n;
    }
  }
  return n;
}

void TweenManager::KillAll() {
  for (auto& t : slots_) {
    // Completion callbacks are not run, so none can add slots during this loop.
    if (t->alive) Finish(*t, false);
  }
}

size_t TweenManager::activeCount() const {
  size_t n = 0;
  for (const auto& t : slots_) n += t->alive;
  return n;
}

// ---- value tweens ----

Tween detail::PunchTween(TweenBody body, float seconds) {
  // Linear, because the punch body shapes its own wave and decay from the raw progress.
  return Manager().Create(seconds, std::move(body)).SetEase(Ease::Linear);
}

Tween DelayedCall(float seconds, TweenCallback fn) {
  // With zero duration, the first advance past the delay already ends the single loop, and Finish
  // runs fn.
  return Manager().Create(0, TweenBody{}).SetDelay(seconds).OnComplete(std::move(fn));
}

Tween MoveLocal(Object& object, Vec3 end, float seconds) {
  Transform* tr = &object.transform;
  // The lambdas hold a raw transform pointer; the link below makes Step end the tween once the
  // object is gone.
  return To([tr] { return tr->localPosition; }, [tr](Vec3 v) { tr->localPosition = v; }, end, seconds)
      .SetTarget(tr)
      .SetLink(object);
}

Tween ScaleTo(Object& object, Vec3 end, float seconds) {
  Transform* tr = &object.transform;
  return To([tr] { return tr->localScale; }, [tr](Vec3 v) { tr->localScale = v; }, end, seconds)
      .SetTarget(tr)
      .SetLink(object);
}

Tween RotateTo(Object& object, Vec3 endEuler, float seconds) {
  Transform* tr = &object.transform;
  return To([tr] { return tr->localEulerAngles; }, [tr](Vec3 v) { tr->localEulerAngles = v; }, endEuler, seconds)
      .SetTarget(tr)
      .SetLink(object);
}

Tween PunchScale(Object& object, Vec3 punch, float seconds, int vibrato, float elasticity) {
  Transform* tr = &object.transform;
  return Punch([tr] { return tr->localScale; }, [tr](Vec3 v) { tr->localScale = v; }, punch, seconds, vibrato,
               elasticity)
      .SetTarget(tr)
      .SetLink(object);
}

int Kill(const void* target, bool complete) { return Manager().KillTarget(target, complete); }

}  // namespace engine::tween
