/*
 * Drives the story screen through its button methods and through taps on named objects, then
 * checks its texts, its start and lock buttons, the play context and the sounds. Most tests open
 * the screen, step to a week and difficulty, and compare what is shown with the saved record. The
 * selection lives in the screen and starts over at week 0 and easy on each opening, so tests count
 * their steps from there. Changes to the record made while the screen is open need `LoadData`
 * before they show.
 */
#include <gtest/gtest.h>

#include "MenuScreensFixture.h"
#include "engine/canvas/Image.h"
#include "screens/StoryModeScreen.h"

using namespace menus_test;

namespace {

class StoryModeScreenTest : public MenuTest {
 protected:
  StoryModeScreen* Open() {
    StoryModeScreen* screen = StoryModeScreen::Show();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // Changes the record alone. A screen that is already open keeps its old buttons until it loads
  // again.
  void Unlock(std::initializer_list<int> songs) {
    for (int s : songs) Data().ListUnlockSong[size_t(s)] = true;
  }
};

TEST_F(StoryModeScreenTest, OpensOnTheFirstWeekAtEasyWithTheStartButtonWhateverWasSelectedBefore) {
  StoryModeScreen* screen = Open();
  screen->ButtonRightSong();
  screen->ButtonRightDiff();
  // Leaving for another screen and coming back makes this a real second opening, with week 1 and
  // normal left over from the first.
  MainScreen::Show();
  screen = Open();
  EXPECT_EQ(screen->selectedWeek, 0);
  EXPECT_EQ(screen->selectedDiff, Difficult::EASY);
  EXPECT_EQ(screen->txtStoryName->text, "First Night");
  EXPECT_EQ(screen->txtDiff->text, "EASY");
  EXPECT_EQ(screen->txtSong->text, "Opening Tap");
  EXPECT_TRUE(screen->btnStart->activeSelf());
  EXPECT_FALSE(screen->btnLock->activeSelf());
}

TEST_F(StoryModeScreenTest, WeeksAndDifficultiesWrapAroundBothWays) {
  StoryModeScreen* screen = Open();
  // One step left of week 0 lands on week 3, the last of the four, and one step right brings it
  // back.
  screen->ButtonLeftSong();
  EXPECT_EQ(screen->selectedWeek, 3);
  EXPECT_EQ(screen->txtStoryName->text, "Late Train");
  screen->ButtonRightSong();
  EXPECT_EQ(screen->selectedWeek, 0);
  // Three steps right reach the same last week without wrapping, which confirms that the wrap did
  // not skip one.
  for (int i = 0; i < 3; ++i) screen->ButtonRightSong();
  EXPECT_EQ(screen->selectedWeek, 3);

  // The steps run in sequence from easy: three to the left go round the whole circle and three to
  // the right go round again, so both ends are crossed in both directions.
  struct Step {
    void (StoryModeScreen::*button)();
    const char* shown;
  } steps[] = {{&StoryModeScreen::ButtonLeftDiff, "HARD"},   {&StoryModeScreen::ButtonLeftDiff, "NORMAL"},
               {&StoryModeScreen::ButtonLeftDiff, "EASY"},   {&StoryModeScreen::ButtonRightDiff, "NORMAL"},
               {&StoryModeScreen::ButtonRightDiff, "HARD"},  {&StoryModeScreen::ButtonRightDiff, "EASY"}};
  for (const Step& s : steps) {
    (screen->*s.button)();
    EXPECT_EQ(screen->txtDiff->text, s.shown);
  }
}

TEST_F(StoryModeScreenTest, AWeekOpensOnlyWhenEverySongInItIsUnlocked) {
  StoryModeScreen* screen = Open();
  screen->ButtonRightSong();
  screen->ButtonRightSong();  // week 2: songs 3, 4, 5
  EXPECT_FALSE(screen->btnStart->activeSelf());
  EXPECT_TRUE(screen->btnLock->activeSelf());
  // Leaves the gap in the middle of the week. A check of just the first or the last song would
  // wrongly open it.
  Unlock({3, 5});
  screen->LoadData();
  EXPECT_FALSE(screen->btnStart->activeSelf()) << "song 4 is still locked";
  Unlock({4});
  screen->LoadData();
  EXPECT_TRUE(screen->btnStart->activeSelf());
  EXPECT_FALSE(screen->btnLock->activeSelf());
}

TEST_F(StoryModeScreenTest, ThreeSongsShowOnThreeLinesWithNoBreakAfterTheLast) {
  StoryModeScreen* screen = Open();
  screen->ButtonRightSong();
  screen->ButtonRightSong();
  // The week's songs are listed in order with a line break between neighbours, so three names have
  // two breaks.
  EXPECT_EQ(screen->txtSong->text, "Quiet Static\nPaper Moons\nLantern Loop");
}

TEST_F(StoryModeScreenTest, BestScoreAndGradeAreReadAtTheWeekNumberForTheSelectedDifficulty) {
  // Week 2 ends with song 5: only the week's own entry may show.
  Data().ListScoreStoryHard[2] = 45210;
  Data().ListPerfectStoryHard[2] = 5;
  // A decoy: reading by the number of the week's last song would show 999 and grade 1 instead of
  // 45210 and grade 5.
  Data().ListScoreStoryHard[5] = 999;
  Data().ListPerfectStoryHard[5] = 1;
  Data().ListScoreStoryNormal[2] = 120;
  StoryModeScreen* screen = Open();
  screen->ButtonRightSong();
  screen->ButtonRightSong();
  // Easy has no entry for this week, so the score reads 0 and the grade image is switched off.
  EXPECT_EQ(screen->txtScore->text, "0");
  EXPECT_FALSE(screen->imgPerfect->enabled()) << "no grade yet: nothing drawn";
  screen->ButtonRightDiff();
  // The selection moves to normal, which has a score but no grade, and then to hard, which has
  // both.
  EXPECT_EQ(screen->txtScore->text, "120");
  screen->ButtonRightDiff();
  EXPECT_EQ(screen->txtScore->text, "45210");
  EXPECT_TRUE(screen->imgPerfect->enabled());
  EXPECT_EQ(screen->imgPerfect->spriteName(), "grade_5");
}

TEST_F(StoryModeScreenTest, StartPutsTheWeekInTheContextAndOpensThePlayScreenAfterTheConfirmSound) {
  // All three songs are needed, because the start button is hidden while the week is locked and a
  // tap on it would fail.
  Unlock({3, 4, 5});
  MainScreen::Show();
  StoryModeScreen* screen = Open();
  // Gives the main screen's music time to start, so that the final check sees it stopped and not
  // merely absent.
  Frames(2);
  ASSERT_TRUE(audio->bgMusic->isPlaying()) << "the main screen's music, still playing";
  screen->ButtonRightSong();
  screen->ButtonRightSong();
  // From easy, one step left wraps to hard.
  screen->ButtonLeftDiff();
  // Drops the sounds made by opening and stepping, so that the list at the start of play holds the
  // tap's own sound.
  ClearSounds();
  ASSERT_TRUE(Tap(screen->object(), "Root/btnStart"));
  EXPECT_EQ(Context::Current().modePlay, MODE_PLAY::STORY_MODE);
  EXPECT_EQ(Context::Current().selectedWeek, KEZ_Week(2));
  // Play begins with the first song of the week, not with the week number or its last song.
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(3));
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::HARD);
  EXPECT_EQ(CurrentScreen(), UI_PANEL::PlayScreen);
  EXPECT_EQ(startPlays, 1);
  // Sounds are compared as they stood when play started, which proves that the confirm sound came
  // before the start.
  EXPECT_EQ(soundsAtStart, std::vector<TYPE_SOUND>{TYPE_SOUND::CONFIRM});
  EXPECT_FALSE(audio->bgMusic->isPlaying());
}

TEST_F(StoryModeScreenTest, TryStartsALockedWeekWithTheTouchSoundAndLeavesItLocked) {
  StoryModeScreen* screen = Open();
  screen->ButtonLeftSong();  // week 3: songs 2, 4, both locked
  // `Tap` reports false for an object that cannot be tapped, so this also proves that the normal
  // way in is closed.
  EXPECT_FALSE(Tap(screen->object(), "Root/btnStart")) << "the start button is hidden";
  ClearSounds();
  ASSERT_TRUE(Tap(screen->object(), "Root/btnLock/ButtonTry"));
  EXPECT_EQ(Context::Current().modePlay, MODE_PLAY::STORY_MODE);
  EXPECT_EQ(Context::Current().selectedWeek, KEZ_Week(3));
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(2));
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::EASY);
  EXPECT_EQ(soundsAtStart, std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH});
  // Trying a week must not write to the unlock list: the songs stay locked for the next visit.
  EXPECT_FALSE(Data().ListUnlockSong[2]);
  EXPECT_FALSE(Data().ListUnlockSong[4]);
  screen = Open();
  // Opening again starts at week 0, so the step to week 3 has to be repeated.
  screen->ButtonLeftSong();
  EXPECT_TRUE(screen->btnLock->activeSelf());
}

TEST_F(StoryModeScreenTest, BackReturnsToTheMainScreen) {
  // Shown first so that there is a screen for Back to return to.
  MainScreen::Show();
  StoryModeScreen* screen = Open();
  ClearSounds();
  ASSERT_TRUE(Tap(screen->object(), "Root/ButtonBack"));
  EXPECT_EQ(CurrentScreen(), UI_PANEL::MainScreen);
  EXPECT_EQ(Sounds(), std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH});
}

}  // namespace
