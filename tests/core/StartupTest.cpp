#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioAssistant.h"
#include "core/CoreTestFixture.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "core/SplashManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "RegisteredGame.h"
#include "scenes/SceneContent.h"
#include "screens/PopupDailyReward.h"
#include "screens/PopupLuckyWheel.h"
#include "engine/canvas/Button.h"
#include "core/PushNotificationManager.h"

namespace {

constexpr const char* kComeback = "Your daily reward is ready! Comeback and feel the beat now!";

// Platform services that outlive several launches of the game, as a device's do.
class Launches : public ::testing::Test {
 protected:
  RegisteredGame game;
  engine::MemoryPreferenceStore store;
  engine::TestTrustedClock clock{*engine::ParseIso8601("2026-12-22T08:00:00")};
  engine::MemoryLocalNotifications notifications;
  engine::TestReachability network;
  engine::platform::ScopedServices services{&store, &clock, &notifications, &network};
  std::vector<std::string> errors;
  std::vector<std::string> steps;
  engine::log::Sink previousSink;
  // What the last run asked of the platform, as it stood at the run's end (each run starts from the defaults).
  engine::Application application;

  Launches() {
    engine::log::SetEcho(false);
    previousSink = engine::log::SetSink([this](engine::log::Level level, std::string_view line) {
      if (level == engine::log::Level::Error) errors.emplace_back(line);
    });
  }
  ~Launches() override {
    engine::log::SetSink(previousSink);
    engine::log::SetEcho(true);
  }

  // One run of the game from the splash scene, `seconds` long at 60 frames a second.
  // The start-up hooks a test sets for every launch; unset ones are left to the run.
  StartupPanels panels;

  // What each launch's run is given: the catalogue's song count and the hooks the test set.
  void GiveRun() {
    GameManager::songCountSource() = [] { return 54; };
    StartupPanels& hooks = StartupPanels::Current();
    if (panels.guiInit) hooks.guiInit = panels.guiInit;
    if (panels.loadingUI) hooks.loadingUI = panels.loadingUI;
    if (panels.showMainScreen) hooks.showMainScreen = panels.showMainScreen;
  }

  void Launch(double seconds = 1.0) {
    engine::Engine engine;
    GiveRun();
    engine::SceneManager sceneManager(engine);
    scenes::RegisterBuildList(sceneManager, game.registry.content);
    sceneManager.LoadScene(int(SCENE_INDEX::Splash));
    for (int i = 0; i < int(seconds * 60); ++i) engine.RunFrame(1.0f / 60);
    application = engine::Application::Current();
    ASSERT_NE(engine.GetSceneByIndex(int(SCENE_INDEX::Gameplay)), nullptr);
    ASSERT_TRUE(GameManager::Instance()->GameInited);
  }

  // The splash scene as start-up alone sees it: without the panel manager that fills the seams itself, so a
  // test can watch (or leave empty) the seams.
  struct SplashWithoutPanelManager {
    std::vector<scenes::SceneContent>& content;
    std::vector<scenes::SceneContent> saved = content;
    explicit SplashWithoutPanelManager(std::vector<scenes::SceneContent>& splash) : content(splash) {
      std::erase_if(content, [](const scenes::SceneContent& c) { return c.name == "GUIManager"; });
    }
    ~SplashWithoutPanelManager() { content = saved; }
  };

  GameData Record() {
    std::string error;
    auto d = GameData::FromJson(store.GetString("GameData"), error);
    EXPECT_TRUE(d) << error;
    return d.value_or(GameData{});
  }
};

}  // namespace

TEST_F(Launches, StartUpRunsInOrderAndShowsTheMainScreenOnce) {
  SplashWithoutPanelManager splash{game.registry.content.splash};
  engine::Object* overlay = nullptr;
  panels.guiInit = [&] { steps.push_back(store.HasKey("GameData") ? "init after record" : "init"); };
  panels.loadingUI = [&] {
    steps.push_back(store.HasKey("GameData") ? "overlay, record saved" : "overlay, no record");
    overlay = engine::Object::Create("LoadingUI");
    engine::DontDestroyOnLoad(overlay);
    return overlay;
  };
  panels.showMainScreen = [&] {
    steps.push_back(engine::Engine::Current().GetSceneByIndex(1) ? "main screen in gameplay" : "main screen early");
    EXPECT_TRUE(overlay && overlay->activeSelf()) << "the overlay hides only after the main screen";
  };
  Launch();
  EXPECT_EQ(steps, (std::vector<std::string>{"init", "overlay, record saved", "main screen in gameplay"}));
  EXPECT_EQ(application.targetFrameRate, 60);
  EXPECT_FALSE(application.cursorVisible);
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(Launches, MissingPanelManagerIsReportedOncePerRequest) {
  SplashWithoutPanelManager splash{game.registry.content.splash};
  Launch();
  // Only start-up's own lines: the outside services may complain too, beside the game.
  std::erase_if(errors, [](const std::string& e) { return e.find("start-up:") == std::string::npos; });
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("GUIManager.Init()"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("GUIManager.LoadingUI"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("MainScreen.Show()"), std::string::npos) << errors[2];
}

TEST_F(Launches, FreshInstallSetsUpTheChannelAndOneComebackReminder) {
  Launch();
  GameData d = Record();
  EXPECT_TRUE(d.RequestedPN);
  EXPECT_TRUE(d.EnablePN);
  ASSERT_EQ(notifications.Channels().size(), 1u);
  const engine::NotificationChannel ch = notifications.Channels()[0];
  EXPECT_EQ(ch.id, "GameNotification");
  EXPECT_EQ(ch.name, "Bramwick Channel");
  EXPECT_EQ(ch.description, "Generic notifications");
  EXPECT_EQ(ch.importance, 4);
  EXPECT_FALSE(ch.canBypassDnd || ch.canShowBadge || ch.enableLights || ch.enableVibration);
  EXPECT_EQ(ch.lockScreenVisibility, 0);

  auto pending = notifications.Pending(clock.Now());
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].text, kComeback);
  EXPECT_EQ(pending[0].channelId, "GameNotification");
  EXPECT_EQ(pending[0].smallIcon, "icon_0");
  EXPECT_EQ(pending[0].largeIcon, "icon_1");
  EXPECT_EQ(pending[0].fireTime, engine::AddSeconds(clock.Now(), 86400));
  ASSERT_EQ(d.AndroidPNIndexes.size(), 1u);
  EXPECT_EQ(d.AndroidPNIndexes.at(PushNotificationType::REMIND_COMEBACK), pending[0].id);
  EXPECT_EQ(d.ListUnlockSong.size(), 54u);
}

TEST_F(Launches, EachLaunchPushesTheOneComebackReminderADayAhead) {
  Launch();
  const int firstId = Record().AndroidPNIndexes.at(PushNotificationType::REMIND_COMEBACK);
  clock.Advance(3 * 3600);
  Launch();
  clock.Advance(3600);
  const engine::DateTime thirdLaunch = clock.Now();
  Launch();

  auto pending = notifications.Pending(clock.Now());
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(notifications.scheduled().size(), 1u);
  EXPECT_EQ(pending[0].fireTime, engine::AddSeconds(thirdLaunch, 86400));
  const GameData d = Record();
  ASSERT_EQ(d.AndroidPNIndexes.size(), 1u);
  EXPECT_EQ(d.AndroidPNIndexes.at(PushNotificationType::REMIND_COMEBACK), pending[0].id);
  EXPECT_GT(pending[0].id, firstId);
  EXPECT_EQ(notifications.Channels().size(), 1u);
}

TEST_F(Launches, TheSavedMusicAndSoundLevelsHoldFromTheFirstSound) {
  Launch();
  GameData saved = Record();
  saved.Music = 0;
  saved.Sound = 0.25f;
  store.SetString("GameData", saved.ToJson());

  engine::Engine engine;
  GiveRun();
  engine::SceneManager sceneManager(engine);
  scenes::RegisterBuildList(sceneManager, game.registry.content);
  sceneManager.LoadScene(int(SCENE_INDEX::Splash));
  int musicFrames = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine.RunFrame(1.0f / 60);
    AudioAssistant* audio = AudioAssistant::instance();
    ASSERT_NE(audio, nullptr);
    for (engine::AudioSource* music : {audio->bgMusic.get(), audio->songMusic.get(), audio->voiceMusic.get()}) {
      if (!music || !music->isPlaying()) continue;
      ++musicFrames;
      EXPECT_FLOAT_EQ(music->volume(), 0.0f) << "frame " << frame;
    }
    for (engine::AudioSource* effects : {audio->sfx.get(), audio->sfx2.get()}) {
      ASSERT_NE(effects, nullptr);
      if (GameManager::Instance()->GameInited) {
        EXPECT_FLOAT_EQ(effects->volume(), 0.25f) << "frame " << frame;
      }
    }
  }
  EXPECT_GT(musicFrames, 0) << "the menu music plays within the first second";
}

TEST_F(Launches, WithNotificationsDisabledNothingIsScheduled) {
  GameData d;
  d.RequestedPN = true;  // asked before, but the channel never came up
  d.EnablePN = false;
  d.ListUnlockSong.assign(54, false);
  for (auto* list : d.ScoreAndGradeLists()) list->assign(54, 0);
  store.SetString("GameData", d.ToJson());
  Launch();
  EXPECT_TRUE(notifications.scheduled().empty());
  EXPECT_TRUE(Record().AndroidPNIndexes.empty());
}

namespace {

class ReminderTest : public CoreTest {
 protected:
  GameManager* gm = GameManager::Instance();
  PushNotificationManager* pn = PushNotificationManager::Instance();

  ReminderTest() {
    gm->Data = std::make_unique<GameData>();
    gm->Data->EnablePN = true;
  }
};

}  // namespace

TEST_F(ReminderTest, CancellingATypeWithNoEntryChangesNothing) {
  pn->ScheduleNotification(PushNotificationType::REMIND_COMEBACK, kComeback, 86400);
  const auto indexes = gm->Data->AndroidPNIndexes;
  const int saves = store.saveCount();
  pn->CancelNotification(PushNotificationType::LUCKY_WHEEL);
  EXPECT_EQ(gm->Data->AndroidPNIndexes, indexes);
  EXPECT_EQ(notifications.scheduled().size(), 1u);
  EXPECT_EQ(store.saveCount(), saves);
}

TEST_F(ReminderTest, CancelForgetsTheIdWithoutSavingAndScheduleRecordsTheNextOne) {
  pn->ScheduleNotification(PushNotificationType::LUCKY_WHEEL, PushNotificationManager::kLuckyWheelText, 7200);
  ASSERT_EQ(notifications.scheduled().size(), 1u);
  EXPECT_EQ(notifications.scheduled()[0].fireTime, engine::AddSeconds(clock.Now(), 7200));
  const int saves = store.saveCount();
  pn->CancelNotification(PushNotificationType::LUCKY_WHEEL);
  EXPECT_TRUE(notifications.scheduled().empty());
  EXPECT_FALSE(gm->Data->AndroidPNIndexes.contains(PushNotificationType::LUCKY_WHEEL));
  EXPECT_EQ(store.saveCount(), saves);
  pn->ScheduleNotification(PushNotificationType::LUCKY_WHEEL, PushNotificationManager::kLuckyWheelText, 7200);
  EXPECT_EQ(gm->Data->AndroidPNIndexes.at(PushNotificationType::LUCKY_WHEEL), notifications.scheduled()[0].id);
  EXPECT_EQ(store.saveCount(), saves + 1);
}

TEST_F(ReminderTest, SchedulingBeforeTheChannelExistsIsSkipped) {
  gm->Data->EnablePN = false;
  pn->ScheduleNotification(PushNotificationType::REMIND_COMEBACK, kComeback, 86400);
  gm->SetupOfflinePN();
  EXPECT_TRUE(notifications.scheduled().empty());
  EXPECT_TRUE(gm->Data->AndroidPNIndexes.empty());
  EXPECT_EQ(store.saveCount(), 0);
}

namespace {

// Launches on a device whose clock the player moves between launches: each launch opens the daily reward and
// the lucky wheel and takes whatever they offer, as a player farming them would.
class ClockMovedBetweenLaunches : public Launches {
 protected:
  int claims = 0, freeSpins = 0;

  void LaunchAt(const char* when) {
    clock.Set(*engine::ParseIso8601(when));
    engine::Engine engine;
    GiveRun();
    engine::SceneManager sceneManager(engine);
    scenes::RegisterBuildList(sceneManager, game.registry.content);
    sceneManager.LoadScene(int(SCENE_INDEX::Splash));
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60);
    ASSERT_TRUE(GameManager::Instance()->GameInited);
    PopupDailyReward* daily = PopupDailyReward::Show();
    ASSERT_NE(daily, nullptr);
    const int countBefore = Record().DailyRewardCount;
    daily->OnClickClaim();
    if (Record().DailyRewardCount > countBefore) ++claims;
    daily->Close();
    PopupLuckyWheel* wheel = PopupLuckyWheel::Show(false);
    ASSERT_NE(wheel, nullptr);
    if (wheel->btnFree->object().activeSelf()) {
      wheel->ButtonFree();
      ++freeSpins;
    }
    // The spin turns for 3 s and pays; the launch ends with the wheel stopped.
    for (int i = 0; i < 5 * 60; ++i) engine.RunFrame(1.0f / 60);
  }
};

}  // namespace

TEST_F(ClockMovedBetweenLaunches, DatesSwitchedBackAndForthNeverPayTwiceInADay) {
  LaunchAt("2026-12-22T10:00:00");  // first launch: the first claim and spin are open at once
  EXPECT_EQ(claims, 1);
  EXPECT_EQ(freeSpins, 1);
  // The player flips the date to tomorrow and back, again and again, within the same real hour.
  const char* flips[] = {"2026-12-23T10:05:00", "2026-12-22T10:10:00", "2026-12-23T10:15:00",
                         "2026-12-22T10:20:00", "2026-12-23T10:25:00", "2026-12-22T10:30:00"};
  for (const char* when : flips) LaunchAt(when);
  EXPECT_EQ(claims, 2) << "tomorrow's claim once, never today's again";
  EXPECT_EQ(freeSpins, 2) << "tomorrow's spin once; back on today the clock is behind what it has shown";
  // Three hours forward and back, launch after launch.
  const char* hops[] = {"2026-12-23T13:30:00", "2026-12-23T10:40:00", "2026-12-23T13:45:00", "2026-12-23T10:50:00"};
  for (const char* when : hops) LaunchAt(when);
  EXPECT_EQ(claims, 2);
  EXPECT_EQ(freeSpins, 3) << "the forward hop is indistinguishable from waiting, once; the hop back never pays";
  // Back to the real time: rewards return as the clock passes what it showed.
  LaunchAt("2026-12-23T16:00:00");
  EXPECT_EQ(freeSpins, 4);
  LaunchAt("2026-12-24T09:00:00");
  EXPECT_EQ(claims, 3);
}

TEST_F(ClockMovedBetweenLaunches, DatesFarInTheFutureAreForgottenNotALock) {
  LaunchAt("2026-12-22T10:00:00");
  GameData d = Record();
  d.TimeLuckyWheel = *engine::ParseIso8601("9999-01-01T00:00:00");
  d.TimeClaimDailyReward = *engine::ParseIso8601("9999-01-01T00:00:00");
  d.TimeLatestTrusted = *engine::ParseIso8601("9999-01-01T00:00:00");
  store.SetString("GameData", d.ToJson());
  LaunchAt("2026-12-22T12:00:00");
  EXPECT_EQ(claims, 1) << "the unknown dates start their waits from now";
  EXPECT_EQ(freeSpins, 1);
  EXPECT_EQ(Record().TimeLatestTrusted, *engine::ParseIso8601("2026-12-22T12:00:00"));
  LaunchAt("2026-12-22T14:30:00");
  EXPECT_EQ(freeSpins, 2) << "two hours on, the wheel is free again";
  LaunchAt("2026-12-23T08:00:00");
  EXPECT_EQ(claims, 2) << "the next day, the reward is there";
}

// Each start-up step saves what it changes; together they write the record once, so the backup a launch leaves
// is the record of the launch before, not a copy of its own first save.
TEST_F(Launches, StartUpSavesTheRecordOnce) {
  Launch();
  EXPECT_EQ(store.saveCount(), 1);
  Launch();
  EXPECT_EQ(store.saveCount(), 2);
  EXPECT_EQ(Record().TimeLatestTrusted, clock.Now());
}
