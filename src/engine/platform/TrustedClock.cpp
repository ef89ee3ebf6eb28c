/*
 * Computes local time as one wall-clock reading plus the steady time elapsed since, and returns
 * the highest value so far.
 */
#include "engine/platform/TrustedClock.h"

#include <ctime>

namespace engine {

using namespace std::chrono;

DateTime RealTrustedClock::DeviceLocalNow() {
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto utcMs = time_point_cast<milliseconds>(now).time_since_epoch();
  // tm_gmtoff is in seconds: 12:00 UTC with 7200 gives 14:00.
  return DateTime(utcMs + std::chrono::seconds(local.tm_gmtoff));
}

RealTrustedClock::RealTrustedClock()
    : anchor_(DeviceLocalNow()), steadyAnchor_(steady_clock::now()), last_(anchor_) {}

DateTime RealTrustedClock::Now() {
  const DateTime t = anchor_ + duration_cast<milliseconds>(steady_clock::now() - steadyAnchor_);
  if (t > last_) last_ = t;
  return last_;
}

}  // namespace engine
