#include "services/GameServices.h"

#include "core/GameConst.h"
#include "engine/object/Log.h"
#include "engine/platform/AnalyticsPartners.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "services/AnalyticManager.h"
#include "services/FBManager.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"

namespace {

// 1 to 366 on the device's local calendar.
int DayOfYear(engine::DateTime now) {
  using namespace std::chrono;
  const local_days day = floor<days>(now);
  const year_month_day date{day};
  return int((day - local_days{date.year() / January / 1}).count()) + 1;
}

std::string DependencyErrorLine(engine::AnalyticsStatus status) {
  std::string line = GameServices::kDependencyError;
  line.replace(line.find("{0}"), 3, engine::ToString(status));
  return line;
}

}  // namespace

void GameServices::Start() {
  engine::platform::Analytics().messaging().tokenRegistrationOnInitEnabled = true;
  InitFirebase();

  // The social SDK and the attribution service start now, without waiting for the check.
  if (!fbManager) {
    fbManager = std::make_shared<FBManager>();
    fbManager->FirstInit();
  }

  engine::AttributionService& attribution = engine::platform::Attribution();
  const engine::AttributionSettings settings = engine::AttributionSettings::Current();
  attribution.SetIsDebug(false);
  attribution.InitSDK(settings.devKey, settings.appId);
  attribution.StartSDK();

  engine::Application::Current().targetFrameRate = kTargetFrameRate;
}

void GameServices::InitFirebase() {
  check_ = std::make_shared<DependencyCheck>();
  engine::AnalyticsPlatform& platform = engine::platform::Analytics();
  // Runs on the platform's worker thread: touches only the shared check and the log.
  platform.CheckDependenciesAsync([check = check_, &platform](engine::AnalyticsStatus status) {
    if (status == engine::AnalyticsStatus::Available) {
      check->FirebaseApp = platform.DefaultApp();
      check->firebaseReady.store(true, std::memory_order_release);
    } else {
      engine::log::Error(DependencyErrorLine(status));
    }
  });
  StartRoutine(WaitForCheckDependencies(check_));
}

engine::Routine GameServices::WaitForCheckDependencies(std::shared_ptr<DependencyCheck> check) {
  // After a failed check this keeps looking once a frame for as long as the object lives; it costs one load.
  while (!check->firebaseReady.load(std::memory_order_acquire)) co_await engine::NextFrame();
  SetupFirebase();
}

void GameServices::SetupFirebase() {
  firebaseInited = true;
  AnalyticManager::SetFirebaseUserProperties(AnalyticManager::PROPERTY_LAST_LOGIN,
                                             std::to_string(DayOfYear(engine::platform::Clock().Now())));
  AnalyticManager::SetFirebaseUserProperties(AnalyticManager::PROPERTY_APP_VERSION, GameConst::GAME_VERSION);

  engine::AnalyticsPlatform& platform = engine::platform::Analytics();
  platform.SetSessionTimeoutDuration(kSessionTimeout);
  platform.messaging().TokenReceived.AddListener(this, &GameServices::OnTokenReceived);
  platform.messaging().MessageReceived.AddListener(this, &GameServices::OnMessageReceived);
  subscribedTo_ = &platform;
}

void GameServices::OnTokenReceived(const void* sender, const engine::MessagingToken& e) {
  (void)sender;
  FirebaseMesssageToken = e.token;
}

void GameServices::OnMessageReceived(const void* sender, const engine::MessagingMessage& e) {
  (void)sender;
  (void)e;
}

void GameServices::OnApplicationPause(bool paused) {
  if (paused) OnWentToBackground();
  else OnCameBack();
}

void GameServices::OnWentToBackground() {
  // Told twice (about to go, gone) it still holds one.
  if (!background_.held()) background_ = engine::PauseRequest("background");
}

void GameServices::OnCameBack() {
  // A song paused on the way out waits for the player under the pause menu's own request; the menus run on.
  background_.Release();
}

void GameServices::OnDestroy() {
  // The platform outlives this object only while it is still the installed one; a replaced one may be gone.
  if (subscribedTo_ && subscribedTo_ == &engine::platform::Analytics()) {
    subscribedTo_->messaging().TokenReceived.RemoveAllListenersOf(this);
    subscribedTo_->messaging().MessageReceived.RemoveAllListenersOf(this);
  }
  subscribedTo_ = nullptr;
}
