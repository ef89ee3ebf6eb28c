#pragma once
// Tweens: values moved from their current state to an end over time, driven once a frame by the engine.
//
//   tween::To(getter, setter, 1.0f, 0.3f).SetDelay(0.1f).SetEase(Ease::OutBack).OnComplete(fn);
//
// A tween reads its start value when its delay has passed. It runs on game time unless told otherwise;
// new tweens take their run's default time mode at creation.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Handle.h"
#include "engine/object/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"

namespace engine {
class Object;
}

namespace engine::tween {

enum class TimeMode { Game, Real };

// The time mode that tweens created from now on in the current run take (game time at the start of a run).
[[nodiscard]] TimeMode DefaultTimeMode();
void SetDefaultTimeMode(TimeMode mode);
// The ease tweens take unless told otherwise: out-quadratic.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

enum class LoopType { Restart, Yoyo };

class TweenManager;
struct TweenState;

// A tween's callables live inside its pooled state (no heap memory per tween; see InlineFunction).
using TweenCallback = InlineFunction<void(), 64>;
// Every value kind goes through one function: called with begin = true when the tween starts (it reads the start
// value), then with begin = false and the eased progress to write the value.
using TweenBody = InlineFunction<void(bool begin, float eased), 160>;

// A reference to a tween; stays safe to use (as a no-op) after the tween ended or was killed.
class Tween {
 public:
  Tween() = default;
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease, float overshoot = -1);
  Tween& SetTimeMode(TimeMode mode);
  // true: real time (ignores the time scale).
  Tween& SetUpdate(bool unscaled) { return SetTimeMode(unscaled ? TimeMode::Real : TimeMode::Game); }
  // loops < 0: forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Kill-by-target key.
  Tween& SetTarget(const void* target);
  // The tween dies silently once `object` is destroyed (setters may point into it).
  Tween& SetLink(const Object& object);
  Tween& OnComplete(TweenCallback fn);
  Tween& OnUpdate(TweenCallback fn);

  [[nodiscard]] bool IsActive() const;
  // complete: jump to the end value and run the completion callback.
  void Kill(bool complete = false);

 private:
  friend class TweenManager;
  Tween(TweenManager* manager, uint32_t slot, uint32_t generation) : manager_(manager), slot_(slot), gen_(generation) {}
  [[nodiscard]] struct TweenState* Get() const;
  TweenManager* manager_ = nullptr;
  uint32_t slot_ = 0, gen_ = 0;
};

// Tween states are pooled: a finished or killed tween's state (and the memory of its callables) is handed to the
// next tween made, never while its tween still runs; a reference to the old tween then reports it gone.
class TweenManager {
 public:
  Tween Create(float durationSeconds, TweenBody body);
  // States ever made (live or waiting in the pool).
  [[nodiscard]] size_t pooledCount() const { return slots_.size(); }
  // Makes states up front until `count` exist, so a busy moment later takes them from the pool instead of the
  // heap. New ones are handed out after the states already waiting, lowest first, as if made on demand.
  void Reserve(size_t count);
  // Advances every live tween by this frame's game or real time.
  void Step(float gameDelta, float realDelta);
  int KillTarget(const void* target, bool complete);
  void KillAll();
  [[nodiscard]] size_t activeCount() const;

  // What new tweens take (DefaultTimeMode).
  TimeMode defaultMode = TimeMode::Game;

  using Impl = TweenState;

 private:
  friend class Tween;
  void Finish(Impl& t, bool runCompletion);
  void Advance(Impl& t, float dt);
  void KillOne(Impl& t, bool complete);
  std::vector<std::unique_ptr<Impl>> slots_;
  std::vector<uint32_t> freeSlots_;
  int depth_ = 0;
};

struct TweenState {
    uint32_t generation = 0;
    bool alive = false;
    bool started = false;
    int64_t createdFrame = 0;  // a tween is first advanced on the frame after the one that made it
    float duration = 0, delay = 0, delayElapsed = 0, elapsed = 0;
    Ease ease = kDefaultEase;
    float overshoot = -1;
    TimeMode mode = TimeMode::Game;
    int loops = 1, loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    const void* target = nullptr;
    bool linked = false;
    std::weak_ptr<LifeToken> link;
    TweenBody body;
    TweenCallback onComplete, onUpdate;
    bool needsFree = false;
};

// The current engine's tween manager.
TweenManager& Manager();

namespace detail {
template <class V, class G, class S>
Tween ValueTween(G getter, S setter, V end, float seconds) {
  TweenBody body = [get = std::move(getter), set = std::move(setter), start = V{}, end](bool begin, float e) mutable {
    if (begin) start = get();
    else set(e == 1.0f ? end : Lerp(start, end, e));
  };
  return Manager().Create(seconds, std::move(body));
}
Tween PunchTween(TweenBody body, float seconds);
}  // namespace detail

// `getter` reads the value (once, when the tween starts) and `setter` writes it; any callables.
template <class G, class S>
Tween To(G getter, S setter, float end, float seconds) {
  return detail::ValueTween<float>(std::move(getter), std::move(setter), end, seconds);
}
template <class G, class S>
Tween To(G getter, S setter, Vec2 end, float seconds) {
  return detail::ValueTween<Vec2>(std::move(getter), std::move(setter), end, seconds);
}
// Vec3 tweens interpolate each axis linearly: an Euler-angle tween travels the whole angle (720° is two turns).
template <class G, class S>
Tween To(G getter, S setter, Vec3 end, float seconds) {
  return detail::ValueTween<Vec3>(std::move(getter), std::move(setter), end, seconds);
}
template <class G, class S>
Tween To(G getter, S setter, Color end, float seconds) {
  return detail::ValueTween<Color>(std::move(getter), std::move(setter), end, seconds);
}
// Shakes around the start value and comes back to it: `vibrato` swings, the backward ones scaled by `elasticity`.
template <class G, class S>
Tween Punch(G getter, S setter, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1) {
  const float swings = float(vibrato > 1 ? vibrato : 1);
  TweenBody body = [get = std::move(getter), set = std::move(setter), start = Vec3{}, punch, swings, elasticity](
                       bool begin, float p) mutable {
    if (begin) {
      start = get();
      return;
    }
    if (p >= 1) {
      set(start);
      return;
    }
    float wave = std::sin(p * swings * kPi);
    if (wave < 0) wave *= elasticity;
    set(start + punch * (wave * (1 - p)));
  };
  return detail::PunchTween(std::move(body), seconds);
}
// Runs `fn` after `seconds` (a tween with no value).
Tween DelayedCall(float seconds, TweenCallback fn);

// Transform shortcuts (linked to the object and keyed by its transform).
Tween MoveLocal(Object& object, Vec3 end, float seconds);
Tween ScaleTo(Object& object, Vec3 end, float seconds);
Tween RotateTo(Object& object, Vec3 endEuler, float seconds);
Tween PunchScale(Object& object, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);

// Kills every tween with this target. Returns how many.
int Kill(const void* target, bool complete = false);

}  // namespace engine::tween
