/*
 * Opens the lose screen for a chosen mode and checks its delayed close button, the events it logs,
 * its progress sentence and the ways out of it. The fixture counts revivals and fresh starts
 * separately, which is how continuing is told from replaying.
 */
#include "screens/LoseScreen.h"

#include "RewardsFixture.h"

namespace rewards_test {
namespace {

class LoseScreenTest : public RewardsTest {
 protected:
  // Sets song, week and difficulty in each mode, whether or not the mode uses them, so a test can
  // see which of them the screen picks. Endless gets song 0, the others song 5.
  LoseScreen* Lose(MODE_PLAY mode) {
    Context::Current().modePlay = mode;
    Context::Current().selectedSong = KEZ_Song(mode == MODE_PLAY::ENDLESS_MODE ? 0 : 5);
    Context::Current().selectedWeek = KEZ_Week(2);
    Context::Current().selectedDiff = Difficult::HARD;
    LoseScreen* lose = LoseScreen::Show();
    EXPECT_NE(lose, nullptr);
    return lose;
  }
};

// Samples at 2.9 and 3.1 seconds, close on either side of the limit.
TEST_F(LoseScreenTest, CloseIsLockedForThreeSeconds) {
  LoseScreen* lose = Lose(MODE_PLAY::FREE_PLAY);
  EXPECT_FALSE(lose->btnClose->interactable);
  Seconds(2.9);
  EXPECT_FALSE(lose->btnClose->interactable);
  Seconds(0.2);
  EXPECT_TRUE(lose->btnClose->interactable);
}

// The later check comes 4 seconds after the show, past the limit, so leaving must cancel the
// pending unlock.
TEST_F(LoseScreenTest, LeftBeforeThreeSecondsTheCloseStaysLocked) {
  LoseScreen* lose = Lose(MODE_PLAY::FREE_PLAY);
  Seconds(1);
  lose->ButtonContinue();
  EXPECT_FALSE(Showing(UI_PANEL::LoseScreen));
  Seconds(3);
  EXPECT_FALSE(lose->btnClose->interactable);
}

// In story mode the Song parameter carries the week, although a song is selected too.
TEST_F(LoseScreenTest, AnalyticsByMode) {
  Lose(MODE_PLAY::FREE_PLAY);
  Lose(MODE_PLAY::STORY_MODE);
  Lose(MODE_PLAY::ENDLESS_MODE);
  auto losses = Events("LoseSong");
  ASSERT_EQ(losses.size(), 2u) << "endless logs no LoseSong";
  EXPECT_EQ(Param(*losses[0], "Song"), std::string(ToString(KEZ_Song(5))));
  EXPECT_EQ(Param(*losses[0], "Mode"), "FREE_PLAY");
  EXPECT_EQ(Param(*losses[0], "Difficult"), "HARD");
  EXPECT_EQ(Param(*losses[1], "Song"), std::string(ToString(KEZ_Week(2))));
  EXPECT_EQ(Param(*losses[1], "Mode"), "STORY_MODE");
  auto endless = Events("LoseEndless");
  ASSERT_EQ(endless.size(), 1u);
  EXPECT_TRUE(endless[0]->parameters.empty());
}

TEST_F(LoseScreenTest, ContinueRevivesWithoutAFreshStartAndSavesNothing) {
  // The stored text is compared whole, so a save that alters the record at all would show.
  const std::string before = store.GetString("GameData");
  LoseScreen* lose = Lose(MODE_PLAY::ENDLESS_MODE);
  lose->ButtonContinue();
  EXPECT_EQ(continues, 1);
  EXPECT_EQ(startPlays, 0);
  EXPECT_EQ(CurrentScreen()->GetID(), UI_PANEL::PlayScreen);
  // A loss can be continued again and again.
  Lose(MODE_PLAY::ENDLESS_MODE)->ButtonContinue();
  EXPECT_EQ(continues, 2);
  EXPECT_EQ(store.GetString("GameData"), before);
}

TEST_F(LoseScreenTest, ReplayStartsTheSameSelectionAgain) {
  LoseScreen* lose = Lose(MODE_PLAY::STORY_MODE);
  lose->ButtonReplay();
  EXPECT_EQ(startPlays, 1);
  EXPECT_EQ(continues, 0);
  EXPECT_EQ(CurrentScreen()->GetID(), UI_PANEL::PlayScreen);
  EXPECT_EQ(Context::Current().selectedWeek, KEZ_Week(2));
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(5));
}

// The percentage is cut, not rounded: 0.426 gives 42 and 0.999 gives 99, so 100 appears only at
// the full length. Progress above 1, such as 1.7, is held at 100.
TEST(LoseScreenProgress, SaysHowFarThroughTheSongOrWeekTheGameGot) {
  struct Case {
    float progress;
    bool week;
    const char* text;
  } cases[] = {{0.0f, false, "You got 0% through the song"}, {0.426f, false, "You got 42% through the song"},
               {0.999f, true, "You got 99% through the week"}, {1.0f, false, "You got 100% through the song"},
               {1.7f, false, "You got 100% through the song"}};
  for (const Case& c : cases) EXPECT_EQ(LoseScreen::ProgressText(c.progress, c.week), c.text) << c.progress;
}

TEST_F(LoseScreenTest, MainMenuGoesHome) {
  LoseScreen* lose = Lose(MODE_PLAY::FREE_PLAY);
  lose->ButtonMainMenu();
  EXPECT_EQ(CurrentScreen()->GetID(), UI_PANEL::MainScreen);
  EXPECT_EQ(startPlays + continues, 0);
}

}  // namespace
}  // namespace rewards_test
