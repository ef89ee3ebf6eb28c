/*
 * Holds one pointer per service and hands out references, using a built-in object while the
 * pointer is null. ScopedServices replaces the four pointers together and its destructor puts back
 * what it found, so nested scopes must end in reverse order. Nothing here locks the pointers.
 */
#include "engine/platform/Platform.h"

namespace engine::platform {
namespace {

MemoryPreferenceStore g_memoryStore;
// Made during static initialisation, so its time anchor is taken then and not at the first Clock()
// call.
RealTrustedClock g_realClock;
MemoryLocalNotifications g_memoryNotifications;
DesktopReachability g_desktopReachability;

PreferenceStore* g_store = nullptr;
TrustedClock* g_clock = nullptr;
LocalNotifications* g_notifications = nullptr;
Reachability* g_reachability = nullptr;

}  // namespace

PreferenceStore& Preferences() { return g_store ? *g_store : g_memoryStore; }
TrustedClock& Clock() { return g_clock ? *g_clock : g_realClock; }
LocalNotifications& Notifications() { return g_notifications ? *g_notifications : g_memoryNotifications; }
Reachability& Network() { return g_reachability ? *g_reachability : g_desktopReachability; }

void SetPreferences(PreferenceStore* store) { g_store = store; }
void SetClock(TrustedClock* clock) { g_clock = clock; }
void SetNotifications(LocalNotifications* notifications) { g_notifications = notifications; }
void SetNetwork(Reachability* reachability) { g_reachability = reachability; }

// The old pointers are saved before the body overwrites them. A null argument selects the built-in
// object; it does not keep the service installed before.
ScopedServices::ScopedServices(PreferenceStore* store, TrustedClock* clock, LocalNotifications* notifications,
                               Reachability* reachability)
    : store_(g_store), clock_(g_clock), notifications_(g_notifications), reachability_(g_reachability) {
  g_store = store;
  g_clock = clock;
  g_notifications = notifications;
  g_reachability = reachability;
}

ScopedServices::~ScopedServices() {
  g_store = store_;
  g_clock = clock_;
  g_notifications = notifications_;
  g_reachability = reachability_;
}

}  // namespace engine::platform
