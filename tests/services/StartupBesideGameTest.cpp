/*
 * Runs the game's splash scene with the service start-up object in it and checks that the game
 * does not wait for the services: it reaches the gameplay scene while the dependency check is
 * still held, and analytics opens once the check is released. The fixture installs the platform in
 * memory; the test then creates the engine, calls GiveRun and loads the splash scene by its build
 * index, in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentIds.h"
#include "core/GameConst.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "engine/scene/SceneManager.h"
#include "RegisteredGame.h"
#include "scenes/SceneContent.h"
#include "services/AnalyticManager.h"
#include "services/ServicesFixture.h"

namespace {

// The splash scene as the game ships it, with the service start-up object added to it.
class StartupBesideGame : public ::testing::Test {
 protected:
  // The engine is a local of the test, so it is created after these members and destroyed before
  // them; the installed services are there for its whole life.
  ThreadSafeLogCapture logs;
  RegisteredGame game;
  engine::MemoryPreferenceStore store;
  engine::TestTrustedClock clock{*engine::ParseIso8601("2026-03-01T09:30:00")};
  engine::MemoryLocalNotifications notifications;
  engine::TestReachability network;
  engine::platform::ScopedServices services{&store, &clock, &notifications, &network};
  engine::MemoryAnalytics analytics;
  engine::LoggingSocialSdk social;
  engine::LoggingAttribution attribution;
  engine::platform::ScopedAnalyticsServices analyticsServices{&analytics, &social, &attribution};

  // What the run is given once its engine exists.
  void GiveRun() {
    GameManager::songCountSource() = [] { return kSongCount; };
    StartupPanels::Current().guiInit = [] {};
    StartupPanels::Current().loadingUI = [] {
      engine::Object* overlay = engine::Object::Create("LoadingUI");
      // Keeps the overlay alive through the change from the splash scene to the gameplay scene.
      engine::DontDestroyOnLoad(overlay);
      return overlay;
    };
    StartupPanels::Current().showMainScreen = [] {};
  }
};

}  // namespace

TEST_F(StartupBesideGame, GameReachesTheMenusWhileTheCheckRunsAndTheGateOpensAfter) {
  analytics.holdCheck = true;
  engine::Engine engine;
  GiveRun();
  engine::SceneManager sceneManager(engine);
  scenes::RegisterBuildList(sceneManager, game.registry.content);
  sceneManager.LoadScene(int(SCENE_INDEX::Splash));
  for (int i = 0; i < 120; ++i) engine.RunFrame(1.0f / 60);

  ASSERT_NE(engine.GetSceneByIndex(int(SCENE_INDEX::Gameplay)), nullptr) << "the game never waits for the services";
  ASSERT_TRUE(GameManager::Instance()->GameInited);
  GameServices* gameServices = engine.FindObjectOfType<GameServices>();
  ASSERT_NE(gameServices, nullptr) << "the start-up object survives the move to the gameplay scene";
  EXPECT_FALSE(gameServices->FirebaseInited());
  EXPECT_EQ(analytics.checksStarted(), 1);
  AnalyticManager::LogPlaySong("CopperSkies", MODE_PLAY::FREE_PLAY, Difficult::HARD);
  // Dropped, not queued: the count of 3 further down has room for the two properties and
  // PlayEndless, and not for this play.
  EXPECT_TRUE(analytics.records.empty());

  analytics.ReleaseCheck();
  engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(gameServices->FirebaseInited());
  AnalyticManager::LogEvent("PlayEndless");
  ASSERT_EQ(analytics.records.size(), 3u);
  EXPECT_EQ(analytics.records[0].parameters[0].value, "60") << "1 March 2026 is day 60";
  EXPECT_EQ(analytics.records[1].parameters[0].value, GameConst::GAME_VERSION);
  EXPECT_EQ(analytics.records[2].name, "PlayEndless");
  EXPECT_EQ(engine::Application::Current().targetFrameRate, 60);
}
