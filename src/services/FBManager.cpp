/*
 * Reports app activation through the social SDK, at once or when initialisation completes.
 */
#include "services/FBManager.h"

#include "engine/platform/AnalyticsPartners.h"

void FBManager::FirstInit() {
  engine::SocialSdk& sdk = engine::platform::Social();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  // Weak, so the pending callback does not keep the manager alive.
  std::weak_ptr<FBManager> self = weak_from_this();
  sdk.Init([self, &sdk] {
    std::shared_ptr<FBManager> manager = self.lock();
    if (!manager) return;
    sdk.ActivateApp();
    if (manager->OnInitSuccess) manager->OnInitSuccess();
  });
}
