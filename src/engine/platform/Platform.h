#pragma once
// The platform services the game reaches from anywhere. The program installs the real ones at start; tests
// install test ones. Until something is installed each falls back to an in-memory stand-in.

#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/TrustedClock.h"

namespace engine::platform {

[[nodiscard]] PreferenceStore& Preferences();
[[nodiscard]] TrustedClock& Clock();
[[nodiscard]] LocalNotifications& Notifications();
[[nodiscard]] Reachability& Network();

// Not owned; nullptr goes back to the stand-in. The caller keeps the service alive while installed.
void SetPreferences(PreferenceStore* store);
void SetClock(TrustedClock* clock);
void SetNotifications(LocalNotifications* notifications);
void SetNetwork(Reachability* reachability);

// Installs the given services for a scope and puts the previous ones back after it.
class ScopedServices {
 public:
  ScopedServices(PreferenceStore* store, TrustedClock* clock, LocalNotifications* notifications,
                 Reachability* reachability);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  PreferenceStore* store_;
  TrustedClock* clock_;
  LocalNotifications* notifications_;
  Reachability* reachability_;
};

}  // namespace engine::platform
