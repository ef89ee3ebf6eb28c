#pragma once
// "Now" on the local calendar, for rewards and reminders that must not be fooled by changes to the device clock.

#include <chrono>

#include "engine/platform/DateTime.h"

namespace engine {

class TrustedClock {
 public:
  virtual ~TrustedClock() = default;
  [[nodiscard]] virtual DateTime Now() = 0;
};

// Reads the device's local clock once, when made, and from then on adds the steady time elapsed: a change to
// the device clock during the run is ignored, and Now never runs backwards within a run.
class RealTrustedClock : public TrustedClock {
 public:
  RealTrustedClock();
  [[nodiscard]] DateTime Now() override;

  // The device's local wall clock as it is now (may jump).
  [[nodiscard]] static DateTime DeviceLocalNow();

 private:
  DateTime anchor_;
  std::chrono::steady_clock::time_point steadyAnchor_;
  DateTime last_;
};

// A clock for tests: stands where it was set until moved.
class TestTrustedClock : public TrustedClock {
 public:
  explicit TestTrustedClock(DateTime start) : now_(start) {}
  [[nodiscard]] DateTime Now() override {
    ++reads_;
    return now_;
  }
  void Set(DateTime t) { now_ = t; }
  void Advance(double seconds) { now_ = AddSeconds(now_, seconds); }
  [[nodiscard]] int reads() const { return reads_; }

 private:
  DateTime now_;
  int reads_ = 0;
};

}  // namespace engine
