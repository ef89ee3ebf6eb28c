/*
 * Calls the static analytics functions and checks what reaches the recorder supplied by the
 * fixture: events with their parameters in order, and user properties. Calls take effect only once
 * the services have started and their dependency check has passed; before that they leave no
 * record. The first fixture therefore starts the services and then empties the shared record list,
 * while the second leaves the start to the test. A last test runs with no engine at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentIds.h"
#include "services/AnalyticManager.h"
#include "services/ServicesFixture.h"

using engine::AnalyticsParameter;
using engine::AnalyticsRecord;

namespace {

class AnalyticManagerTest : public ServicesTest {
 protected:
  // Started with the check passed; the two start-up properties are set aside so each test sees its own calls.
  void SetUp() override {
    StartServices();
    ASSERT_EQ(analytics.records.size(), 2u);
    analytics.records.clear();
  }
};

using SongLog = void (*)(std::string_view, MODE_PLAY, Difficult);

}  // namespace

TEST_F(AnalyticManagerTest, SongEventsCarrySongModeAndDifficultyInThatOrder) {
  // Each row pairs a call with the event name and texts it must yield. The three song functions
  // share one signature, so a plain function pointer selects between them.
  struct Case {
    SongLog log;
    const char* event;
    std::string song;
    MODE_PLAY mode;
    Difficult diff;
    const char* modeName;
    const char* diffName;
  } cases[] = {
      {AnalyticManager::LogPlaySong, "PlaySong", std::string(ToString(KEZ_Song(5))), MODE_PLAY::FREE_PLAY,
       Difficult::HARD, "FREE_PLAY", "HARD"},
      // A locked song's trial plays at NORMAL.
      {AnalyticManager::LogPlaySong, "PlaySong", std::string(ToString(KEZ_Song::EchoEngine)), MODE_PLAY::FREE_PLAY,
       Difficult::NORMAL, "FREE_PLAY", "NORMAL"},
      // Story events name the week, not its first song.
      {AnalyticManager::LogPlaySong, "PlaySong", std::string(ToString(KEZ_Week::Harbor)), MODE_PLAY::STORY_MODE,
       Difficult::EASY, "STORY_MODE", "EASY"},
      {AnalyticManager::LogWinSong, "WinSong", std::string(ToString(KEZ_Week::Summit)), MODE_PLAY::STORY_MODE,
       Difficult::NORMAL, "STORY_MODE", "NORMAL"},
      {AnalyticManager::LogWinSong, "WinSong", std::string(ToString(KEZ_Song::Tutorial)), MODE_PLAY::FREE_PLAY,
       Difficult::EASY, "FREE_PLAY", "EASY"},
      {AnalyticManager::LogLoseSong, "LoseSong", std::string(ToString(KEZ_Week::Warmup)), MODE_PLAY::STORY_MODE,
       Difficult::HARD, "STORY_MODE", "HARD"},
      {AnalyticManager::LogLoseSong, "LoseSong", std::string(ToString(KEZ_Song::FinalFlare)), MODE_PLAY::FREE_PLAY,
       Difficult::NORMAL, "FREE_PLAY", "NORMAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " " + c.song);
    // All rows write to the same recorder, so it is emptied each time; otherwise the count of one
    // below would fail from the second row on.
    analytics.records.clear();
    c.log(c.song, c.mode, c.diff);
    // Stops the test here on a wrong count, because front() on an empty vector is undefined.
    ASSERT_EQ(analytics.records.size(), 1u);
    const AnalyticsRecord& r = analytics.records.front();
    EXPECT_EQ(r.kind, AnalyticsRecord::Kind::Event);
    EXPECT_EQ(r.name, c.event);
    // Vector equality compares order as well as content. The Harbor row must give Song=Harbor,
    // Mode=STORY_MODE, Difficult=EASY, in that sequence.
    EXPECT_EQ(r.parameters, (std::vector<AnalyticsParameter>{{"Song", c.song}, {"Mode", c.modeName},
                                                             {"Difficult", c.diffName}}));
  }
  // The rows take their expected song from ToString itself, so a changed name would pass them
  // unnoticed. This literal pins one name.
  EXPECT_EQ(ToString(KEZ_Week::Harbor), "Harbor") << "the week's value name is what the Song parameter carries";
}

TEST_F(AnalyticManagerTest, EndlessEventsHaveNoParameters) {
  AnalyticManager::LogEvent("PlayEndless");
  AnalyticManager::LogEvent("LoseEndless");
  ASSERT_EQ(analytics.records.size(), 2u);
  EXPECT_EQ(analytics.records[0], (AnalyticsRecord{AnalyticsRecord::Kind::Event, {}, "PlayEndless", {}}));
  EXPECT_EQ(analytics.records[1], (AnalyticsRecord{AnalyticsRecord::Kind::Event, {}, "LoseEndless", {}}));
}

TEST_F(AnalyticManagerTest, GeneralFormsPassParametersAsGiven) {
  // The keys are out of alphabetical order to expose any sorting, and the empty value of "c" shows
  // that a blank parameter is kept.
  const std::vector<AnalyticsParameter> list{{"b", "2"}, {"a", "1"}, {"c", ""}};
  AnalyticManager::LogEvent("Listed", list);
  AnalyticManager::LogEvent("Single", "Reward", "Gold x5");
  ASSERT_EQ(analytics.records.size(), 2u);
  EXPECT_EQ(analytics.records[0].parameters, list) << "order kept, not sorted";
  EXPECT_EQ(analytics.records[1].parameters, (std::vector<AnalyticsParameter>{{"Reward", "Gold x5"}}));
}

TEST_F(AnalyticManagerTest, TogglingTheGunTwiceSetsFalseThenTrue) {
  bool showGun = true;  // the saved default
  for (int i = 0; i < 2; ++i) {
    // The flag flips before it is reported, so the new state is sent: the first pass sends false,
    // the second true.
    showGun = !showGun;
    AnalyticManager::SetFirebaseUserProperties("UseGun", showGun ? AnalyticManager::VALUE_TRUE
                                                                 : AnalyticManager::VALUE_FALSE);
  }
  EXPECT_EQ(analytics.records,
            (std::vector<AnalyticsRecord>{
                {AnalyticsRecord::Kind::UserProperty, {}, "UseGun", {{"value", "false"}}},
                {AnalyticsRecord::Kind::UserProperty, {}, "UseGun", {{"value", "true"}}},
            }));
}

// The gate without a started service: no GameServices, or one whose start has not run yet.
class ClosedGateTest : public ServicesTest {};

TEST_F(ClosedGateTest, EveryCallIsANoOpAndCreatesNothing) {
  // Covers the song, general and property calls in one lambda, so the same set can run in both
  // closed states.
  auto callEverything = [] {
    AnalyticManager::LogPlaySong("CopperSkies", MODE_PLAY::FREE_PLAY, Difficult::HARD);
    AnalyticManager::LogWinSong("CopperSkies", MODE_PLAY::FREE_PLAY, Difficult::HARD);
    AnalyticManager::LogLoseSong("CopperSkies", MODE_PLAY::FREE_PLAY, Difficult::HARD);
    AnalyticManager::LogEvent("PlayEndless");
    AnalyticManager::LogEvent("Listed", std::vector<AnalyticsParameter>{{"a", "1"}});
    AnalyticManager::LogEvent("Single", "a", "1");
    AnalyticManager::SetFirebaseUserProperties("UseGun", "true");
  };
  callEverything();
  // Several frames pass so that a start set off by a call would have time to show up as an object
  // or a check.
  Frames(5);
  EXPECT_EQ(engine.FindObjectOfType<GameServices>(true), nullptr) << "an analytics call must not start the services";
  EXPECT_EQ(analytics.checksStarted(), 0);

  AddGameServices();
  callEverything();  // added, not started
  // The first frame starts the services and their check, the wait lets the check finish, and the
  // next frame acts on its result. Only the two start-up properties may then appear: calls made
  // earlier are dropped, not queued for later.
  Frames(1);
  analytics.WaitForCheck();
  Frames(1);
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"last_login", "app_version"}));
}

TEST(AnalyticManagerWithoutEngine, CallsAreDropped) {
  engine::MemoryAnalytics analytics;
  // Installs a recorder without the fixture, so an empty list proves that the calls were dropped
  // and not that nobody was listening.
  engine::platform::ScopedAnalyticsServices installed(&analytics, nullptr, nullptr);
  // The test means something only if no engine is current, so it stops here if one is.
  ASSERT_EQ(engine::Engine::TryCurrent(), nullptr);
  AnalyticManager::LogEvent("PlayEndless");
  AnalyticManager::SetFirebaseUserProperties("UseGun", "true");
  EXPECT_TRUE(analytics.records.empty());
  EXPECT_FALSE(AnalyticManager::IsReady());
}
