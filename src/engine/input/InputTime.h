#pragma once
// The time of the input being handled. While the input system delivers an event, Current() is that event's
// own time (seconds on the Time::Current().unscaledTime axis: when the key, finger, button or script pressed, which
// may lie inside the frame before the one delivering it); otherwise it is the frame's time. A handler that
// judges a press reads it, so the press counts where it happened and not where the frame saw it.
// It belongs to the current run (kept with its clock, so a run that ends mid-delivery leaves nothing to the
// next); with no engine there is no run clock and it reads 0.

#include "engine/object/Time.h"

namespace engine {

class InputTime {
 public:
  [[nodiscard]] static double Current();
  // Whether an event is being delivered (handlers then run before the frame's Update).
  [[nodiscard]] static bool delivering() {
    const Time* clock = Time::TryCurrent();
    return clock && clock->inputDepth_ > 0;
  }

  // Makes `realTime` the current input time while it lives; scopes nest.
  class Scope {
   public:
    explicit Scope(double realTime);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    double previous_ = 0;
  };
};

}  // namespace engine
