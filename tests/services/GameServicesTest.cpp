/*
 * Runs the service start-up against in-memory partners and checks the analytics gate, the
 * messaging subscription, the background pause and the social SDK hand-over. The usual path is
 * that AddGameServices creates the object, the next frame starts the dependency check, the check
 * ends on a worker thread, and the frame after that sets up analytics on the main thread. Holding
 * and releasing the check lets a case stop between those steps. The FBManager cases create no
 * engine and drive a social SDK whose completion they control.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/object/Object.h"
#include "engine/object/Pause.h"
#include "engine/object/Prefab.h"
#include "engine/object/Time.h"
#include "engine/routine/Routine.h"
#include "services/AnalyticManager.h"
#include "services/FBManager.h"
#include "services/GameServices.h"
#include "services/ServicesFixture.h"
#include "ui/GUIManager.h"
#include "ui/PanelInstance.h"
#include "ui/UIPanel.h"

using engine::AnalyticsRecord;
using engine::AnalyticsStatus;

namespace {

AnalyticsRecord Property(std::string name, std::string value) {
  return {AnalyticsRecord::Kind::UserProperty, {}, std::move(name), {{"value", std::move(value)}}};
}

// The strings are the ones expected for MODE_PLAY::FREE_PLAY and Difficult::HARD, so a comparison
// also pins how the enums are spelled in an event.
AnalyticsRecord FreePlayHard(std::string song) {
  return {AnalyticsRecord::Kind::Event,
          {},
          "PlaySong",
          {{"Song", std::move(song)}, {"Mode", "FREE_PLAY"}, {"Difficult", "HARD"}}};
}

// A social SDK whose initialisation ends only when the test says so.
class HeldSocialSdk : public engine::SocialSdk {
 public:
  bool initialized = false;
  std::function<void()> pending;
  std::vector<std::string> calls;

  [[nodiscard]] bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()> onInitComplete) override {
    calls.push_back("Init");
    pending = std::move(onInitComplete);
  }
  void ActivateApp() override { calls.push_back("ActivateApp"); }
  void Complete() {
    initialized = true;
    // exchange empties pending before the call, so a second Complete does nothing, and a callback
    // that called Init again would not have its new callback wiped.
    if (auto fn = std::exchange(pending, nullptr)) fn();
  }
};

}  // namespace

TEST_F(ServicesTest, PassingCheckSetsBothPropertiesOnceAndLetsTheNextPlaySongThrough) {
  GameServices* services = StartServices();
  ASSERT_TRUE(services->FirebaseInited());
  EXPECT_EQ(services->dependencyCheck().FirebaseApp, analytics.DefaultApp());
  // 2026-12-22 is day 356 of the year.
  ASSERT_EQ(analytics.records, (std::vector{Property("last_login", "356"), Property("app_version", "1.1.6")}));

  AnalyticManager::LogPlaySong("CopperSkies", MODE_PLAY::FREE_PLAY, Difficult::HARD);
  Frames(120);
  EXPECT_EQ(analytics.records, (std::vector{Property("last_login", "356"), Property("app_version", "1.1.6"),
                                            FreePlayHard("CopperSkies")}));
  EXPECT_EQ(analytics.sessionTimeout, std::chrono::minutes(30));
  EXPECT_EQ(analytics.checksStarted(), 1);
  EXPECT_TRUE(logs.Lines(engine::log::Level::Error).empty());
}

TEST_F(ServicesTest, LastLoginIsTheDayOfTheYearOfTheLocalDate) {
  struct Case {
    const char* now;
    const char* day;
  } cases[] = {
      {"2026-01-01T00:00:00", "1"},          {"2026-01-01T23:59:59.999", "1"}, {"2026-02-28T12:00:00", "59"},
      {"2026-03-01T00:00:00", "60"},         {"2024-03-01T00:00:00", "61"},    {"2026-12-31T23:59:59", "365"},
      {"2024-12-31T08:00:00", "366"},
  };
  // The day counts the date itself: 1 March is 31 + 28 + 1 = 60 in 2026 and 31 + 29 + 1 = 61 in
  // the leap year 2024. The times at both ends of 1 January show that the hour does not shift the
  // day.
  for (const Case& c : cases) {
    clock.Set(*engine::ParseIso8601(c.now));
    // Emptied for each date so that front() is this round's last_login and not one left by the
    // round before.
    analytics.records.clear();
    GameServices* services = AddGameServices();
    Frames(1);
    analytics.WaitForCheck();
    Frames(1);
    ASSERT_FALSE(analytics.records.empty()) << c.now;
    EXPECT_EQ(analytics.records.front(), Property("last_login", c.day)) << c.now;
    engine::Destroy(&services->object());
    Frames(1);
  }
}

TEST_F(ServicesTest, EventsBeforeSetupAreDroppedNotDelayed) {
  analytics.holdCheck = true;
  GameServices* services = AddGameServices();
  Frames(1);
  AnalyticManager::LogPlaySong("LanternRun", MODE_PLAY::FREE_PLAY, Difficult::HARD);
  Frames(30);
  AnalyticManager::LogEvent("PlayEndless");
  AnalyticManager::SetFirebaseUserProperties("UseGun", "false");
  ASSERT_TRUE(analytics.checkHeld());
  EXPECT_FALSE(services->FirebaseInited());

  // The check ends on its worker; the main thread sees it at the next frame, not before.
  analytics.ReleaseCheck();
  // Two flags are involved: firebaseReady is set as the check ends on the worker, and
  // FirebaseInited follows on the main thread in the next frame. The play logged between the two
  // is still dropped.
  EXPECT_TRUE(services->dependencyCheck().firebaseReady.load());
  EXPECT_FALSE(services->FirebaseInited());
  AnalyticManager::LogPlaySong("LanternRun", MODE_PLAY::FREE_PLAY, Difficult::HARD);
  Frames(1);
  EXPECT_TRUE(services->FirebaseInited());
  Frames(60);
  // None of the four earlier calls turns up, even a second after set-up, so nothing was queued.
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"last_login", "app_version"}));

  AnalyticManager::LogPlaySong("SugarStatic", MODE_PLAY::FREE_PLAY, Difficult::HARD);
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"last_login", "app_version", "PlaySong"}));
  EXPECT_EQ(analytics.records.back(), FreePlayHard("SugarStatic"));
}

TEST_F(ServicesTest, FailingCheckLogsOnceAndDropsEverythingForTheRun) {
  for (AnalyticsStatus status :
       {AnalyticsStatus::FolderMissing, AnalyticsStatus::PermissionDenied, AnalyticsStatus::NotWritable}) {
    SCOPED_TRACE(std::string(engine::ToString(status)));
    analytics.status = status;
    // The log is kept across the three rounds, so each round counts from where the last one ended.
    // Exactly one more error after more than 600 frames means the failure is not reported again
    // per frame or per dropped call.
    const size_t errorsBefore = logs.Lines(engine::log::Level::Error).size();
    GameServices* services = StartServices(600);
    AnalyticManager::LogPlaySong("CopperSkies", MODE_PLAY::FREE_PLAY, Difficult::HARD);
    AnalyticManager::LogWinSong("CopperSkies", MODE_PLAY::FREE_PLAY, Difficult::HARD);
    AnalyticManager::LogEvent("LoseEndless");
    AnalyticManager::LogEvent("Custom", "a", "b");
    AnalyticManager::SetFirebaseUserProperties("UseGun", "true");
    Frames(60);

    EXPECT_FALSE(services->FirebaseInited());
    EXPECT_FALSE(services->dependencyCheck().firebaseReady.load());
    EXPECT_EQ(services->dependencyCheck().FirebaseApp, nullptr);
    EXPECT_TRUE(analytics.records.empty());
    // The session timeout belongs to the set-up, so it must stay unset when the check fails.
    EXPECT_FALSE(analytics.sessionTimeout.has_value());
    const auto errors = logs.Lines(engine::log::Level::Error);
    ASSERT_EQ(errors.size(), errorsBefore + 1);
    EXPECT_EQ(errors.back(), "Could not resolve all Firebase dependencies: " + std::string(engine::ToString(status)));
    engine::Destroy(&services->object());
    Frames(1);
  }
}

TEST_F(ServicesTest, CheckContinuationRunsOffTheMainThread) {
  std::thread::id continuationThread;
  analytics.status = AnalyticsStatus::Available;
  analytics.CheckDependenciesAsync([&](AnalyticsStatus) { continuationThread = std::this_thread::get_id(); });
  // The continuation writes the local from another thread, so the reads wait for the check to end.
  // The local starts as the id of no thread, and the first expectation therefore proves that the
  // continuation ran.
  analytics.WaitForCheck();
  EXPECT_NE(continuationThread, std::thread::id());
  EXPECT_NE(continuationThread, std::this_thread::get_id());
}

TEST_F(ServicesTest, StartUpSequenceRunsInOneFrameWithoutWaitingForTheCheck) {
  analytics.holdCheck = true;
  // A value other than 60, so the later check proves that start-up set the rate.
  engine::Application::Current().targetFrameRate = -1;
  GameServices* services = AddGameServices();
  EXPECT_EQ(analytics.checksStarted(), 0) << "nothing starts before the object's first frame";
  Frames(1);

  EXPECT_TRUE(analytics.messaging().tokenRegistrationOnInitEnabled);
  EXPECT_EQ(analytics.checksStarted(), 1);
  ASSERT_NE(services->fbManager, nullptr);
  // Both calls land in the same frame because this SDK finishes its initialisation without waiting
  // for a later one.
  EXPECT_EQ(social.calls, (std::vector<std::string>{"Init", "ActivateApp"}));
  EXPECT_EQ(attribution.calls,
            (std::vector<std::string>{"SetIsDebug(false)", "InitSDK(key empty, app id empty)", "StartSDK()"}));
  EXPECT_EQ(engine::Application::Current().targetFrameRate, 60);
  EXPECT_FALSE(services->FirebaseInited()) << "the check is still running";

  // Nothing of it runs again on later frames.
  Frames(10);
  EXPECT_EQ(analytics.checksStarted(), 1);
  EXPECT_EQ(social.calls.size(), 2u);
  EXPECT_EQ(attribution.calls.size(), 3u);
}

TEST_F(ServicesTest, MessagingTokenIsKeptAndMessagesAreIgnoredOnceSubscribed) {
  analytics.holdCheck = true;
  GameServices* services = AddGameServices();
  Frames(1);
  analytics.DeliverToken("before-setup");
  EXPECT_EQ(services->FirebaseMesssageToken, "") << "not subscribed before the service is set up";

  analytics.ReleaseCheck();
  Frames(1);
  // Exactly one listener each: a second subscription would handle each token twice.
  EXPECT_EQ(analytics.messaging().TokenReceived.listenerCount(), 1u);
  EXPECT_EQ(analytics.messaging().MessageReceived.listenerCount(), 1u);
  analytics.DeliverToken("tok-1");
  analytics.DeliverToken("tok-2");
  analytics.DeliverMessage({"sender", {{"k", "v"}}});
  EXPECT_EQ(services->FirebaseMesssageToken, "tok-2");
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"last_login", "app_version"}));

  // A token delivered after the object is gone must not reach it.
  engine::Destroy(&services->object());
  Frames(1);
  EXPECT_EQ(analytics.messaging().TokenReceived.listenerCount(), 0u);
  EXPECT_EQ(analytics.messaging().MessageReceived.listenerCount(), 0u);
  analytics.DeliverToken("tok-3");
}

TEST_F(ServicesTest, CheckEndingAfterTheObjectIsGoneChangesNothing) {
  analytics.holdCheck = true;
  GameServices* services = AddGameServices();
  Frames(1);
  engine::Destroy(&services->object());
  Frames(1);
  analytics.ReleaseCheck();
  Frames(5);
  EXPECT_TRUE(analytics.records.empty());
  EXPECT_EQ(engine.FindObjectOfType<GameServices>(true), nullptr);
}

TEST_F(ServicesTest, BackgroundStopsGameTimeAndReturnStartsItAgain) {
  struct Case {
    float scaleBefore;  // 0: the pause popup had stopped the game
    const char* what;
  } cases[] = {{1.0f, "mid-song"}, {0.0f, "under the pause popup"}};
  StartServices();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The scale is set directly, with no popup or PauseRequest behind it, so the return gives 1 in
    // both rounds, even where it was 0 before. An open pause menu is covered by
    // ReturnLeavesASongPausedUnderThePauseMenu.
    engine::Time::Current().timeScale = c.scaleBefore;
    engine.SendApplicationPause(true);
    EXPECT_EQ(engine::Time::Current().timeScale, 0.0f);
    const double frozen = engine::Time::Current().time;
    Frames(30);
    EXPECT_EQ(engine::Time::Current().time, frozen) << "game time stands still in the background";
    engine.SendApplicationPause(true);  // told twice (about to go, gone): still 0
    EXPECT_EQ(engine::Time::Current().timeScale, 0.0f);
    engine.SendApplicationPause(false);
    EXPECT_EQ(engine::Time::Current().timeScale, 1.0f);
    Frames(30);
    // 30 frames of 1/60 s add 0.5 s to the frozen time; the tolerance takes up rounding in the
    // sum.
    EXPECT_NEAR(engine::Time::Current().time, frozen + 30 * kDt, 1e-4);
  }
}

// The pause menu of a song, as the panel manager shows it: on return the song stays paused until the player
// resumes it (a rhythm game must not carry on mid-song by itself).
class PauseMenuStandIn : public UIPanel {
 public:
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupPause; }
};

TEST_F(ServicesTest, ReturnLeavesASongPausedUnderThePauseMenu) {
  PanelInstance catalogue;
  catalogue.Instances.push_back(engine::Prefab{"PopupPause", [](engine::Object& root) {
                                                 auto* panel = root.AddComponent<PauseMenuStandIn>();
                                                 panel->Root = root.AddChild("Root")->AddComponent<engine::Canvas>();
                                               }});
  // The builder holds the catalogue by reference and the manager keeps a pointer to it, so the
  // catalogue is filled first and must still exist when NewPanel looks up the template.
  engine::Prefab guiPrefab{"GUIManager", [&catalogue](engine::Object& root) {
                             auto* g = root.AddComponent<GUIManager>();
                             g->Root = root.AddComponent<engine::Canvas>();
                             g->LayerScreen = root.AddChild("LayerScreen")->AddComponent<engine::Canvas>();
                             g->LayerPopup = root.AddChild("LayerPopup")->AddComponent<engine::Canvas>();
                             g->PanelTemplates = &catalogue;
                           }};
  GUIManager* gui = engine::Instantiate<GUIManager>(guiPrefab);
  StartServices();
  UIPanel* menu = gui->NewPanel(UI_PANEL::PopupPause);
  ASSERT_NE(menu, nullptr);
  engine::PauseRequest menuPause("pause menu");  // what the menu holds while it is open
  engine.SendApplicationPause(true);
  engine.SendApplicationPause(false);
  EXPECT_EQ(engine::Time::Current().timeScale, 0.0f) << "under the pause menu";
  // Both signs of a pause end before the second round: the panel is closed and the request
  // released. Leaving either in place could keep the scale at 0 on return.
  menu->Close();
  menuPause.Release();
  engine.SendApplicationPause(true);
  EXPECT_EQ(engine::Time::Current().timeScale, 0.0f);
  engine.SendApplicationPause(false);
  EXPECT_EQ(engine::Time::Current().timeScale, 1.0f) << "in the menus the game carries on";
}

namespace {

struct Waiter : engine::Component {
  bool done = false;
  engine::Routine WaitThenMark(float seconds) {
    co_await engine::WaitSeconds(seconds);
    done = true;
  }
};

}  // namespace

TEST_F(ServicesTest, WaitsOnGameTimeHoldWhileInTheBackground) {
  GameServices* services = StartServices();
  Waiter* waiter = engine::Object::Create("Waiter")->AddComponent<Waiter>();
  // 0.5 s is 30 frames. 15 run before the background and 14 after it, 29 in all, so the wait is
  // still short; two more make 31 and pass it even if the float sum falls slightly under 0.5 at
  // frame 30. The 120 background frames count nothing.
  waiter->StartRoutine(waiter->WaitThenMark(0.5f));
  Frames(15);
  services->OnWentToBackground();
  Frames(120);
  EXPECT_FALSE(waiter->done);
  services->OnCameBack();
  Frames(14);
  EXPECT_FALSE(waiter->done);
  Frames(2);
  EXPECT_TRUE(waiter->done);
}

TEST(FBManager, ActivatesAtOnceWhenTheSdkIsAlreadyUp) {
  HeldSocialSdk sdk;
  sdk.initialized = true;
  // Only the social SDK is installed. The scope is declared after the SDK so that it ends first
  // and does not leave a destroyed SDK installed.
  engine::platform::ScopedAnalyticsServices installed(nullptr, &sdk, nullptr);
  auto manager = std::make_shared<FBManager>();
  int successes = 0;
  manager->OnInitSuccess = [&] { ++successes; };
  manager->FirstInit();
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"ActivateApp"}));
  // OnInitSuccess reports an initialisation that this manager started, so it stays silent when the
  // SDK was up beforehand.
  EXPECT_EQ(successes, 0);
}

TEST(FBManager, InitialisesThenActivatesWhenInitialisationCompletes) {
  HeldSocialSdk sdk;
  engine::platform::ScopedAnalyticsServices installed(nullptr, &sdk, nullptr);
  auto manager = std::make_shared<FBManager>();
  std::vector<std::string> order;
  // Copies the calls made so far at the moment of the callback; equal lists at the end mean
  // ActivateApp was already among them.
  manager->OnInitSuccess = [&] { order = sdk.calls; };
  manager->FirstInit();
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Init"})) << "no activation before initialisation ends";
  sdk.Complete();
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Init", "ActivateApp"}));
  EXPECT_EQ(order, sdk.calls) << "OnInitSuccess comes after the activation";
}

TEST(FBManager, CompletionAfterTheManagerIsGoneDoesNothing) {
  HeldSocialSdk sdk;
  engine::platform::ScopedAnalyticsServices installed(nullptr, &sdk, nullptr);
  auto manager = std::make_shared<FBManager>();
  manager->FirstInit();
  // Drops the test's reference while the SDK still holds the callback. A callback that kept the
  // manager alive would show as an ActivateApp call after Complete.
  manager.reset();
  sdk.Complete();
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"Init"}));
}
