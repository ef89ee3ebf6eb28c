// The end of a chart: the win, the next song of a week or of an endless run, leaving, losing and continuing.

#include <gtest/gtest.h>

#include "audio/AudioAssistant.h"
#include "core/GameManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/GameplayFixture.h"

using namespace gameplay_test;

namespace {

// Two player notes; the chart is over on the frame after the second is out (chart time 1.0).
content::Song ShortChart() { return Chart(120, 1, {Section(true, {Note(0.5f, 0)}), Section(true, {Note(1.0f, 1)})}); }

// Four songs with the same two-note chart. Songs 0 and 1 have opponent 0, songs 2 and 3 have
// opponent 1; week 0 holds song 0 and week 1 holds songs 1 to 3, so both a change of opponent and
// a repeat occur within a week.
content::Catalogue FlowCatalogue() {
  content::Catalogue c;
  c.Characters = Characters(2);
  for (int i = 0; i < 4; ++i) c.Songs.push_back(MakeSong(i, ShortChart(), KEZ_Character(i >= 2 ? 1 : 0)));
  WeekConfig w0;
  w0.ListSongs = {KEZ_Song(0)};
  WeekConfig w1;
  w1.ID = KEZ_Week(1);
  w1.ListSongs = {KEZ_Song(1), KEZ_Song(2), KEZ_Song(3)};
  c.Weeks = {w0, w1};
  return c;
}

class FlowTest : public GameplayTest {
 protected:
  FlowTest() : GameplayTest(FlowCatalogue()) {}
  // Ends the game through the global event: the tests send true for a loss and false for leaving.
  void EndPlay(bool isPause) { EventGlobalManager::Instance()->OnEndPlay.Dispatch(isPause); }
  bool RunToChartOver() {
    // Both conditions are needed: the controller is also disabled after a game was ended, and only
    // an index past the last section says that the chart was played through.
    return RunUntil([&] { return !controller->enable && controller->index >= int(controller->song->notes.size()); }, 10);
  }
};

}  // namespace

TEST_F(FlowTest, FreePlayWinsFiveSecondsAfterTheChartIsOver) {
  StartAndCountDown();
  ASSERT_TRUE(RunToChartOver());
  const double overAt = engine::Time::Current().time;
  EXPECT_TRUE(groupTap->activeSelf()) << "the lanes stay while the win is pending";
  ASSERT_TRUE(RunUntil([&] { return field->Count("win") > 0; }, 10));
  // Events happen on frames, so the win may come up to one frame away from the exact delay.
  EXPECT_NEAR(engine::Time::Current().time - overAt, GameplayController::kWinDelaySeconds, kDt + 1e-6);
  EXPECT_EQ(field->Count("win"), 1);
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_FALSE(groupTap->activeSelf());
  EXPECT_EQ(LiveNotes(), 0);
  // The two notes fell past unhit meanwhile.
  EXPECT_EQ(field->Count("miss"), 2);
}

TEST_F(FlowTest, LeavingWhileTheWinIsPendingOpensNoWin) {
  StartAndCountDown();
  ASSERT_TRUE(RunToChartOver());
  // 2 s into the 5 s wait for the win; the 10 s after EndPlay go well past the moment it would
  // have come.
  Seconds(2);
  EndPlay(false);
  Seconds(10);
  EXPECT_EQ(field->Count("win"), 0);
  EXPECT_FALSE(Context::Current().isPlaying);
}

TEST_F(FlowTest, LeavingDuringTheCountdownStopsIt) {
  // StartPlay returns with the countdown still running, so 1.5 s later the game has not begun and
  // leaving has to cancel it.
  StartPlay();
  Seconds(1.5);
  EndPlay(false);
  Seconds(5);
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_FALSE(controller->enable);
  EXPECT_FALSE(groupTap->activeSelf());
}

TEST_F(FlowTest, ALossClearsTheFieldAndAContinueResumesTheChartASecondLater) {
  StartAndCountDown();
  // Stops with the first note out and the second still to come, so that the continue has something
  // left to release.
  ASSERT_TRUE(RunUntil([&] { return LiveNotes() == 1; }, 2));
  // Pretends that two lanes are held down, so that the loss has something to clear.
  Context::Current().selectedButton = {0, 3};
  EndPlay(true);
  EXPECT_EQ(LiveNotes(), 0);
  EXPECT_TRUE(controller->lsObjectMove.empty());
  EXPECT_TRUE(Context::Current().selectedButton.empty());
  EXPECT_FALSE(groupTap->activeSelf());
  EXPECT_FALSE(Context::Current().isPlaying);
  // The place in the chart and its clock are kept to show that the continue goes on from there
  // instead of starting over.
  const int sectionBefore = controller->index;
  const float clockBefore = controller->time;

  EventGlobalManager::Instance()->OnContinue.Dispatch();
  EXPECT_TRUE(groupTap->activeSelf()) << "the lanes show at once";
  Seconds(0.9);
  EXPECT_FALSE(Context::Current().isPlaying);
  // The chart clock stands still during the wait; if it ran, notes would fall due before the
  // player is back.
  EXPECT_FLOAT_EQ(controller->time, clockBefore);
  // 0.9 + 0.15 = 1.05 s, just past the one-second wait.
  Seconds(0.15);
  EXPECT_TRUE(Context::Current().isPlaying);
  EXPECT_TRUE(controller->enable);
  EXPECT_EQ(controller->index, sectionBefore);
  ASSERT_TRUE(RunUntil([&] { return LiveNotes() == 1; }, 2)) << "the chart goes on with its next note";
  // Type 1 is the lane of the second note, so the note cleared by the loss is not released again.
  EXPECT_EQ(controller->lsObjectMove[0]->type, 1);
}

TEST_F(FlowTest, AGameEndedWhileAContinueWaitsStaysEnded) {
  StartAndCountDown();
  Seconds(0.3);
  EndPlay(true);
  EventGlobalManager::Instance()->OnContinue.Dispatch();
  // Half of the continue's one-second wait. The EndPlay that follows has to cancel it, or the game
  // would start again on its own half a second later.
  Seconds(0.5);
  EndPlay(false);
  Seconds(2);
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_FALSE(controller->enable);
}

TEST_F(FlowTest, EndlessRunsTheCatalogueInOrderThenAgainOneDifficultyHigher) {
  Context::Current().modePlay = MODE_PLAY::ENDLESS_MODE;
  // Starts from HARD, so that the EASY expected below can only come from the endless start itself.
  Context::Current().selectedDiff = Difficult::HARD;
  StartPlay();
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::EASY) << "an endless run starts easy";
  ASSERT_NE(field->Last("changeEnemyEndless"), nullptr);
  EXPECT_EQ(field->Last("changeEnemyEndless")->value, 0);
  EXPECT_TRUE(RunUntil([] { return Context::Current().isPlaying; }, 10));

  struct Step {
    int song;
    Difficult diff;
  };
  // The songs that follow song 0, which is already playing. After song 3 the list begins again one
  // difficulty higher, and HARD is the top: the last wrap stays there.
  const Step expected[] = {{1, Difficult::EASY},   {2, Difficult::EASY}, {3, Difficult::EASY},
                           {0, Difficult::NORMAL}, {1, Difficult::NORMAL}, {2, Difficult::NORMAL},
                           {3, Difficult::NORMAL}, {0, Difficult::HARD}, {3, Difficult::HARD},
                           {0, Difficult::HARD}};
  for (const Step& step : expected) {
    SCOPED_TRACE("song " + std::to_string(step.song) + " " + std::string(ToString(step.diff)));
    // Set while song 0 is playing on HARD: the next song is indexSong + 1, so 2 leads straight to
    // song 3 and leaves out songs 1 and 2.
    if (step.song == 3 && step.diff == Difficult::HARD) controller->indexSong = 2;  // skip ahead to the wrap
    ASSERT_TRUE(RunToChartOver());
    ASSERT_TRUE(controller->nextSongPending());
    ASSERT_TRUE(RunUntil([&] { return controller->enable; }, 5));
    EXPECT_EQ(controller->indexSong, step.song);
    EXPECT_EQ(Context::Current().selectedDiff, step.diff);
    EXPECT_EQ(controller->songConfig, config->GetSong(KEZ_Song(step.song)));
    // The field is told the place of the song in the catalogue, and this is its only source, as
    // the selected song stays 0.
    EXPECT_EQ(field->Last("changeEnemyEndless")->value, step.song);
    EXPECT_EQ(Context::Current().selectedSong, KEZ_Song::Tutorial) << "endless mode keeps the selected song at 0";
    EXPECT_EQ(controller->index, 0);
  }
  EXPECT_EQ(field->Count("win"), 0);
}

TEST_F(FlowTest, EndlessNextSongPendingWhenTheGameEndsNeverStarts) {
  Context::Current().modePlay = MODE_PLAY::ENDLESS_MODE;
  StartAndCountDown();
  ASSERT_TRUE(RunToChartOver());
  // Without music the wait is over on the next frame; the half-second loading wait follows.
  Frames(2);
  ASSERT_TRUE(controller->nextSongPending());
  EndPlay(true);
  EXPECT_FALSE(controller->nextSongPending());
  Seconds(3);
  EXPECT_FALSE(controller->enable);
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_FALSE(groupTap->activeSelf());
  // The index moves on only when the next song really starts, so ending the game during the wait
  // leaves it at 0.
  EXPECT_EQ(controller->indexSong, 0) << "a continue chains to the same next song";

  EventGlobalManager::Instance()->OnContinue.Dispatch();
  // The chart of song 0 was already over, so the continue does not replay it but picks the chain
  // up again and arrives at song 1, still on EASY.
  ASSERT_TRUE(RunUntil([&] { return controller->enable && controller->indexSong == 1; }, 5));
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::EASY);
}

namespace {

// The same flow with the audio assistant, so that the wait for the next song is the music's time left.
class MusicFlowTest : public FlowTest {
 protected:
  engine::NullAudioDevice device;
  AudioAssistant* assistant = nullptr;

  MusicFlowTest() {
    engine.AddSystem(&device);
    GameManager* game = engine::Object::Create("GameManager")->AddComponent<GameManager>();
    game->SetEnabled(false);
    game->Data = std::make_unique<GameData>();
    engine::Engine::ConstructScope scope;
    engine::Object* o = engine::Object::Create("AudioAssistant");
    for (int i = 0; i < 5; ++i) o->AddComponent<engine::AudioSource>();
    assistant = o->AddComponent<AudioAssistant>();
    assistant->audioLibrary = std::make_shared<AudioClipManager>();
  }
  // The engine only borrows the device, which is a member here, so it has to be taken out before
  // the members are destroyed.
  ~MusicFlowTest() override { engine.RemoveSystem(&device); }

  // Begins week 1 at its first song. The mode, week and song must be in the Context before the
  // start, which takes them from there.
  void StartStoryWeek() {
    Context::Current().modePlay = MODE_PLAY::STORY_MODE;
    Context::Current().selectedWeek = KEZ_Week(1);
    Context::Current().selectedSong = KEZ_Song(1);
    StartAndCountDown();
  }
};

}  // namespace

TEST_F(MusicFlowTest, AStoryWeekChainsItsSongsWhenTheMusicEndsWithoutCountdown) {
  int countdownSteps = 0;
  // The hooks are shared beyond this test, and the lambda below refers to a local counter, so the
  // earlier hook is put back at the end.
  const auto previousHook = GameplayHooks::Current().showCountdown;
  GameplayHooks::Current().showCountdown = [&](int, float) { ++countdownSteps; };
  StartStoryWeek();
  EXPECT_EQ(countdownSteps, 4);
  for (int next = 2; next <= 3; ++next) {
    SCOPED_TRACE("song " + std::to_string(next));
    ASSERT_TRUE(RunToChartOver());
    // Read at the moment the chart is over: what is left of the music then is exactly how long the
    // next song has to wait.
    const float musicLeft = assistant->GetTimeEnd();
    EXPECT_GT(musicLeft, 0.5f);
    const double overAt = engine::Time::Current().time;
    ASSERT_TRUE(controller->nextSongPending());
    ASSERT_TRUE(RunUntil([&] { return controller->enable; }, 10));
    // Two frames of tolerance, as both the end of the wait and the start of the song fall on frame
    // boundaries.
    EXPECT_NEAR(engine::Time::Current().time - overAt, musicLeft, 2 * kDt);
    EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(next));
    // indexSong counts places in the week from 0, so song 2 is at place 1 and song 3 at place 2.
    EXPECT_EQ(controller->indexSong, next - 1);
    EXPECT_TRUE(Context::Current().isPlaying);
    EXPECT_TRUE(assistant->songPending()) << "the next song's music is on its way";
  }
  EXPECT_EQ(countdownSteps, 4) << "no countdown between the songs of a week";
  // Songs 1 and 2 have opponent 0 and 1, songs 2 and 3 share opponent 1.
  EXPECT_EQ(field->Count("changeEnemy"), 1);
  ASSERT_TRUE(RunToChartOver());
  // Song 3 is the last of the week: nothing is chained, and the win comes after the same 5 s as in
  // free play.
  EXPECT_FALSE(controller->CanNextSong());
  const double overAt = engine::Time::Current().time;
  ASSERT_TRUE(RunUntil([&] { return field->Count("win") > 0; }, 10));
  EXPECT_NEAR(engine::Time::Current().time - overAt, 5.0, kDt + 1e-6);
  GameplayHooks::Current().showCountdown = previousHook;
}

TEST_F(MusicFlowTest, ANextSongStillWaitingWhenTheGameEndsIsNeverStarted) {
  StartStoryWeek();
  ASSERT_TRUE(RunToChartOver());
  ASSERT_TRUE(controller->nextSongPending());
  // Makes sure the wait is long enough to be still open when the game ends in the next step.
  ASSERT_GT(assistant->GetTimeEnd(), 0.5f);
  EndPlay(false);  // left through the pause popup
  EXPECT_FALSE(controller->nextSongPending());
  // Time enough for a forgotten wait to run out and start song 2; neither the selected song nor
  // the music may have moved on.
  Seconds(5);
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(1));
  EXPECT_FALSE(controller->enable);
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_FALSE(groupTap->activeSelf());
  EXPECT_FALSE(assistant->songPending());
  EXPECT_FALSE(assistant->songMusic->isPlaying());
  EXPECT_EQ(field->Count("win"), 0);
}

TEST_F(MusicFlowTest, ARestartOrAReplayCarriesTheWeekOnFromTheSongReplayed) {
  struct Case {
    bool replay;  // false: the pause popup's restart; true: the lose screen's replay
    int at;       // the week's song being played then
  } cases[] = {{false, 3}, {false, 2}, {true, 3}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.replay ? "replay" : "restart") + " of song " + std::to_string(c.at));
    StartStoryWeek();
    // Plays through the week until the wanted song is running; for song 1 the loop does nothing.
    while (Context::Current().selectedSong != KEZ_Song(c.at)) {
      ASSERT_TRUE(RunToChartOver());
      ASSERT_TRUE(RunUntil([&] { return controller->enable; }, 10));
    }
    Seconds(0.3);
    EndPlay(c.replay);
    if (c.replay) assistant->StopGame();
    // The selected song is not set again, so the new game has to begin with the one that was
    // playing and not with the week's first.
    StartAndCountDown();
    EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(c.at));
    // From song c.at to song 3 there are 4 - c.at songs with two notes each: 2 notes when started
    // at song 3, 6 when started at song 1.
    EXPECT_EQ(field->maxMove, 2 * (4 - c.at)) << "the perfect share counts the notes of the songs left to play";

    std::vector<int> played{int(Context::Current().selectedSong)};
    // The field keeps its calls over all the cases, so a new win is recognised by the count going
    // up.
    const int winsBefore = field->Count("win");
    for (;;) {
      ASSERT_TRUE(RunToChartOver());
      // Once a chart is over, no pending song means that the week is finished and the win is next.
      if (!controller->nextSongPending()) break;
      ASSERT_TRUE(RunUntil([&] { return controller->enable; }, 10));
      played.push_back(int(Context::Current().selectedSong));
    }
    std::vector<int> rest;
    for (int s = c.at; s <= 3; ++s) rest.push_back(s);
    // Starting at song 2, for example, has to play exactly 2 and 3: no earlier song comes back and
    // none is left out.
    EXPECT_EQ(played, rest);
    ASSERT_TRUE(RunUntil([&] { return field->Count("win") > winsBefore; }, 10));
  }
}
