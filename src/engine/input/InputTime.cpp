/*
 * Keeps an override time on the run's clock: each Scope saves the value it replaces and puts it
 * back, so nested scopes must end innermost first.
 */
#include "engine/input/InputTime.h"

namespace engine {

double InputTime::Current() {
  const Time* clock = Time::TryCurrent();
  if (!clock) return 0;
  return clock->inputDepth_ > 0 ? clock->inputTime_ : clock->unscaledTime;
}

InputTime::Scope::Scope(double realTime) {
  if (Time* clock = Time::TryCurrent()) {
    previous_ = clock->inputTime_;
    clock->inputTime_ = realTime;
    ++clock->inputDepth_;
  }
}

InputTime::Scope::~Scope() {
  if (Time* clock = Time::TryCurrent()) {
    clock->inputTime_ = previous_;
    --clock->inputDepth_;
  }
}

}  // namespace engine
