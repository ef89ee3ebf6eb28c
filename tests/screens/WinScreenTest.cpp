/*
 * Checks what the win screen shows, stores, pays and opens next. Most tests go through one helper
 * that sets the play context and shows the screen; results are stored at that moment, while gold
 * waits for a button. The tests then press buttons and move game time to either side of the
 * delays, three seconds for the close button and two for most ways out. Gold is compared both in
 * the live record and in the stored copy. Separate tests cover the grade limits, the timing
 * breakdown and the best combo and accuracy.
 */
#include "screens/WinScreen.h"

#include "RewardsFixture.h"
#include "engine/canvas/RectTransform.h"
#include "gameplay/PlayStats.h"
#include "screens/PopupRate.h"
#include "screens/PopupWarning.h"

namespace rewards_test {
namespace {

// Adds one way to reach a win without playing a song. The fixture's catalogue fixes the rewards
// that the tests count on.
class WinScreenTest : public RewardsTest {
 protected:
  // `songOrWeek` is a song number in free play and a week number in story mode. The context is
  // filled in before `Show`, because the screen takes mode, difficulty and entry from there.
  WinScreen* Win(MODE_PLAY mode, int songOrWeek, Difficult diff, int score, float perfect) {
    Context::Current().modePlay = mode;
    Context::Current().selectedDiff = diff;
    if (mode == MODE_PLAY::FREE_PLAY) {
      Context::Current().selectedSong = KEZ_Song(songOrWeek);
    } else {
      Context::Current().selectedWeek = KEZ_Week(songOrWeek);
      // The song flow leaves the week's last song selected.
      const int last = songOrWeek == 0 ? 0 : 3 * songOrWeek;
      Context::Current().selectedSong = KEZ_Song(last);
    }
    WinScreen* win = WinScreen::Show(score, perfect);
    EXPECT_NE(win, nullptr);
    return win;
  }
};

// The grade goes up at 0.5, 0.6, 0.7, 0.8 and 0.9. The float values of 0.7 and 0.9 lie slightly
// below the decimal ones, so a comparison with double limits would put them one grade too low.
TEST(WinScreenGrade, BoundariesAreSinglePrecisionAndThePercentTruncates) {
  struct Case {
    float x;
    int grade;
  } cases[] = {{0.0f, 1}, {0.49f, 1}, {0.5f, 2}, {0.59f, 2}, {0.6f, 3}, {0.7f, 4}, {0.8f, 5},
               {0.8999f, 5}, {0.9f, 6}, {0.999f, 6}, {1.0f, 6}};
  for (const Case& c : cases) EXPECT_EQ(WinScreen::GetTypePerfect(c.x), c.grade) << c.x;
}

// 0.999 is 99.9 percent and shows as 99, so 100 is kept for a perfect run even though both get
// grade 6.
TEST_F(WinScreenTest, ShowsScoreGradeAndPercent) {
  struct Case {
    float perfect;
    const char* text;
    const char* sprite;
  } cases[] = {{0.5f, "Perfect:50%", "grade_2"}, {0.9f, "Perfect:90%", "grade_6"}, {0.0f, "Perfect:0%", "grade_1"},
               {0.999f, "Perfect:99%", "grade_6"}, {1.0f, "Perfect:100%", "grade_6"}};
  for (const Case& c : cases) {
    WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 2, Difficult::EASY, 1234, c.perfect);
    EXPECT_EQ(TextOf(win->txtPerfect), c.text);
    EXPECT_EQ(SpriteOf(win->imgPerfect), c.sprite) << c.perfect;
    EXPECT_EQ(TextOf(win->txtScore), "1234");
  }
}

TEST_F(WinScreenTest, ScoreAddsOneGoldPer600Points) {
  struct Case {
    int score;
    int extra;
  } cases[] = {{599, 0}, {600, 1}, {1199, 1}, {1200, 2}, {0, 0}};
  // The scores sit on both sides of each step. Song 4 at normal pays 510, so 1199 points give 511
  // and 1200 give 512.
  for (const Case& c : cases) {
    WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 4, Difficult::NORMAL, c.score, 0.5f);
    EXPECT_EQ(win->gold, RewardOf(4, 1) + c.extra) << c.score;
    EXPECT_EQ(TextOf(win->txtGold), "+" + std::to_string(RewardOf(4, 1) + c.extra));
  }
}

TEST_F(WinScreenTest, StoryGoldIsTheWholeWeeksRewardsAtTheDifficulty) {
  WinScreen* win = Win(MODE_PLAY::STORY_MODE, 2, Difficult::HARD, 1800, 0.5f);
  // 520 + 620 + 720 for songs 4, 5 and 6 at hard, plus 1800 / 600 = 3 for the score, makes 1863.
  EXPECT_EQ(win->gold, RewardOf(4, 2) + RewardOf(5, 2) + RewardOf(6, 2) + 3);
}

TEST_F(WinScreenTest, BestScoreAndGradeGoToTheListOfModeAndDifficulty) {
  // Free play keys by song, story by week number.
  Win(MODE_PLAY::FREE_PLAY, 3, Difficult::HARD, 5000, 0.75f);
  Win(MODE_PLAY::STORY_MODE, 2, Difficult::NORMAL, 7000, 0.95f);
  // Both wins are saved by showing the screen alone; no button has been pressed yet.
  GameData saved = Stored();
  EXPECT_EQ(saved.ListScoreFreeHard[3], 5000);
  EXPECT_EQ(saved.ListPerfectFreeHard[3], 4);
  EXPECT_EQ(saved.ListScoreStoryNormal[2], 7000);
  EXPECT_EQ(saved.ListPerfectStoryNormal[2], 6);
  // The week's last song (6) is not where a story result lives.
  EXPECT_EQ(saved.ListScoreStoryNormal[6], 0);
  // The other four score lists have to stay untouched, so a result filed under a wrong mode or
  // difficulty is caught.
  for (auto* list : {&saved.ListScoreFreeEasy, &saved.ListScoreFreeNormal, &saved.ListScoreStoryEasy,
                     &saved.ListScoreStoryHard}) {
    for (int32_t v : *list) EXPECT_EQ(v, 0);
  }
}

TEST_F(WinScreenTest, OnlyABetterResultReplacesTheStoredBest) {
  Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 3000, 0.95f);
  // Worse in both score and grade, so neither may change.
  Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 2000, 0.55f);
  EXPECT_EQ(data->ListScoreFreeEasy[1], 3000);
  EXPECT_EQ(data->ListPerfectFreeEasy[1], 6);
  // One point more but the lowest grade: the score is replaced and the grade stays, since each
  // best is kept on its own.
  Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 3001, 0.0f);
  EXPECT_EQ(data->ListScoreFreeEasy[1], 3001);
  EXPECT_EQ(data->ListPerfectFreeEasy[1], 6);
}

TEST_F(WinScreenTest, TheTotalShowsTheGoldBeforeThisWin) {
  data->Gold = 4321;
  WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 0, 0);
  EXPECT_EQ(TextOf(win->txtGoldTotal), "4321");
  EXPECT_EQ(data->Gold, 4321) << "nothing is banked before a button is pressed";
}

TEST_F(WinScreenTest, TheRatingPopupOpensOnTheThirdWinOnly) {
  for (int winNo = 1; winNo <= 5; ++winNo) {
    Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 100, 0.5f);
    const bool rateShown = Showing(UI_PANEL::PopupRate);
    EXPECT_EQ(rateShown, winNo == 3) << "win " << winNo;
    // The popup is closed at once, so that if it shows on win 4 or 5 it must have been opened
    // again.
    if (rateShown) gui->GetPanel(UI_PANEL::PopupRate)->Close();
    Frames(30);
  }
  EXPECT_TRUE(Stored().IsShowRate);
  // The count goes on after the offer, so it is the number of wins and not a countdown.
  EXPECT_EQ(Stored().PlayCount, 5);
}

TEST_F(WinScreenTest, RatingAlreadyOfferedIsNotOfferedAgain) {
  data->IsShowRate = true;
  // With two wins counted, the next is the third, the one that would open the popup if the flag
  // were not set.
  data->PlayCount = 2;
  Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 100, 0.5f);
  EXPECT_FALSE(Showing(UI_PANEL::PopupRate));
}

TEST_F(WinScreenTest, CloseButtonAppearsAfterThreeSecondsOfGameTime) {
  WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 100, 0.5f);
  EXPECT_FALSE(Shown(win->btnClose));
  EXPECT_TRUE(Shown(win->btnBonus));
  // 2.9 and then 3.1 seconds in total: the two checks lie just before and just after the delay.
  Seconds(2.9);
  EXPECT_FALSE(Shown(win->btnClose));
  Seconds(0.2);
  EXPECT_TRUE(Shown(win->btnClose));
}

TEST_F(WinScreenTest, BonusPaysFiveTimesInPlaceOfThePlainGold) {
  data->Gold = 1000;
  WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 600, 0.5f);  // 210 + 1 gold
  const int plain = RewardOf(1, 0) + 1;
  win->ButtonBonus();
  // The plain gold is 211, so the record goes from 1000 to 2055 at the tap. The 211 itself is not
  // added on top.
  EXPECT_EQ(data->Gold, 1000 + 5 * plain);
  EXPECT_EQ(Stored().Gold, 1000 + 5 * plain);
  EXPECT_FALSE(Shown(win->btnBonus));
  // Gold counting while shown: the total rises and the won gold runs down.
  Seconds(0.5);
  // Only the texts count up slowly; the record already holds the final sum. Halfway through, the
  // shown total has to lie strictly between the two ends.
  const int midway = std::stoi(TextOf(win->txtGoldTotal));
  EXPECT_GT(midway, 1000);
  EXPECT_LT(midway, 1000 + 5 * plain);
  Seconds(0.6);
  EXPECT_EQ(TextOf(win->txtGoldTotal), std::to_string(1000 + 5 * plain));
  EXPECT_EQ(TextOf(win->txtGold), "0");
  // The main screen follows two seconds after the bonus; pressing main screen then adds nothing more.
  win->ButtonMainMenu();
  EXPECT_EQ(data->Gold, 1000 + 5 * plain);
  EXPECT_EQ(CurrentScreen()->GetID(), UI_PANEL::MainScreen) << "after the bonus the main screen opens at once";
}

// Pays attention to which button comes first: it decides the gold, and later taps may at most
// still start a game.
TEST_F(WinScreenTest, AWinPaysOnceWhateverIsTappedInWhateverOrder) {
  // Taps in the order given, a frame apart (within the 2-second wait of a way out), then the screen is left.
  enum Tap { kNext, kMenu, kBonus, kRetry };
  struct Case {
    std::vector<Tap> taps;
    // The expected gold is 1000 plus this factor times the screen's own amount, so a second
    // payment or a bonus on top shows at once.
    int factor;  // 1: the plain gold, 5: the bonus
    int plays;   // games started by Next or Retry
  } cases[] = {
      {{kNext, kNext}, 1, 1},         {{kMenu, kNext}, 1, 0},         {{kNext, kMenu}, 1, 1},
      {{kMenu, kMenu}, 1, 0},         {{kNext, kBonus}, 1, 1},        {{kMenu, kBonus}, 1, 0},
      {{kBonus, kBonus}, 5, 0},       {{kBonus, kNext, kNext}, 5, 1}, {{kBonus, kMenu, kNext}, 5, 0},
      {{kNext, kNext, kNext}, 1, 1},  {{kRetry, kNext}, 1, 1},        {{kNext, kRetry}, 1, 1},
      {{kRetry, kRetry}, 1, 1},       {{kMenu, kRetry}, 1, 0},        {{kBonus, kRetry}, 5, 0},
  };
  for (const Case& c : cases) {
    data->Gold = 1000;
    // The listener's counter runs on through the whole test, so it starts from zero for each case.
    startPlays = 0;
    // Week 0 at easy pays 100, and 6860 points add 11, so the plain gold is 111: factor 1 ends at
    // 1111 and factor 5 at 1555.
    WinScreen* win = Win(MODE_PLAY::STORY_MODE, 0, Difficult::EASY, 6860, 1.0f);
    const int plain = win->gold;
    std::string order;
    for (Tap tap : c.taps) {
      order += tap == kNext ? "Next " : tap == kMenu ? "Menu " : tap == kBonus ? "Bonus " : "Retry ";
      if (tap == kNext) win->ButtonNext();
      if (tap == kMenu) win->ButtonMainMenu();
      if (tap == kBonus) win->ButtonBonus();
      if (tap == kRetry) win->ButtonRetry();
      // One frame passes between taps, far less than the delay, so each later tap meets a way out
      // that is still waiting.
      Frames(1);
    }
    // Long enough for a two-second way out to finish, so a payment made on leaving would be
    // counted as well.
    Seconds(2.5);
    EXPECT_EQ(data->Gold, 1000 + c.factor * plain) << order;
    EXPECT_EQ(Stored().Gold, 1000 + c.factor * plain) << order;
    EXPECT_EQ(startPlays, c.plays) << order;
    // Starts the next case from the main screen, whether this one ended there or in a game.
    GUIManager::ShowMainScreen();
    Seconds(1);
  }
}

TEST_F(WinScreenTest, BonusLeadsToTheMainScreenAfterTwoSeconds) {
  WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 0, 0.5f);
  win->ButtonBonus();
  // Close is locked while the bonus runs, so it cannot start a second way out.
  EXPECT_FALSE(win->btnClose->interactable);
  Seconds(1.9);
  EXPECT_EQ(CurrentScreen()->GetID(), UI_PANEL::WinScreen);
  Seconds(0.2);
  EXPECT_EQ(CurrentScreen()->GetID(), UI_PANEL::MainScreen);
}

TEST_F(WinScreenTest, MainMenuBanksThePlainGoldThenLeaves) {
  data->Gold = 50;
  WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 2, Difficult::HARD, 0, 0.5f);
  win->ButtonMainMenu();
  // Paid at the tap and not on leaving: 50 + 320 = 370 before any time has passed.
  EXPECT_EQ(data->Gold, 50 + RewardOf(2, 2));
  // Locking both buttons during the wait keeps the bonus from being added to gold that is already
  // banked.
  EXPECT_FALSE(win->btnBonus->interactable);
  EXPECT_FALSE(win->btnClose->interactable);
  Seconds(2.1);
  EXPECT_EQ(CurrentScreen()->GetID(), UI_PANEL::MainScreen);
  // The close-button routine was stopped: it does not come back on a later show of nothing.
  EXPECT_EQ(Stored().Gold, 50 + RewardOf(2, 2));
}

TEST_F(WinScreenTest, TheNextWinHasAWorkingCloseButtonAgain) {
  WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 0, 0.5f);
  Seconds(3.1);
  // This win ends by the close button, which locks the buttons. The second win then shows whether
  // showing the screen unlocks them again.
  win->btnClose->Click();
  Seconds(2.1);
  ASSERT_EQ(CurrentScreen()->GetID(), UI_PANEL::MainScreen);
  // The amount after the first win is kept, so the last check measures the second win alone.
  const int gold = data->Gold;
  win = Win(MODE_PLAY::FREE_PLAY, 2, Difficult::EASY, 0, 0.5f);
  EXPECT_TRUE(win->btnBonus->interactable);
  Seconds(3.1);
  ASSERT_TRUE(Shown(win->btnClose));
  win->btnClose->Click();
  EXPECT_EQ(data->Gold, gold + RewardOf(2, 0)) << "the close button of the second win banks its gold";
}

TEST_F(WinScreenTest, NoInternetKeepsTheScreenAndTheBonus) {
  network.Set(false);
  data->Gold = 10;
  WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 0, 0.5f);
  // Without a network this way out must be refused before anything is paid or locked.
  win->ButtonMainMenu();
  ASSERT_TRUE(Showing(UI_PANEL::PopupWarning));
  auto* warning = dynamic_cast<PopupWarning*>(gui->GetPanel(UI_PANEL::PopupWarning));
  EXPECT_EQ(warning->MessageText->text, "No Internet");
  EXPECT_EQ(data->Gold, 10);
  EXPECT_TRUE(win->btnBonus->interactable);
  // Covers both delays at once: the message is gone after 2 seconds and the close button is there
  // after 3.
  Seconds(3.5);
  EXPECT_EQ(CurrentScreen()->GetID(), UI_PANEL::WinScreen);
  EXPECT_FALSE(Showing(UI_PANEL::PopupWarning)) << "the message closes after 2 seconds";
  EXPECT_TRUE(Shown(win->btnClose)) << "the close button still appears";
  // The network is still off, yet the bonus pays: 10 + 5 * 200 = 1010.
  win->ButtonBonus();
  EXPECT_EQ(data->Gold, 10 + 5 * RewardOf(1, 0));
}

TEST_F(WinScreenTest, NextStartsTheFollowingWeekAndShowsItsLock) {
  WinScreen* win = Win(MODE_PLAY::STORY_MODE, 1, Difficult::NORMAL, 0, 0.5f);
  EXPECT_TRUE(Shown(win->btnNext));
  // The week after the one won is worked out when the screen opens, together with its lock, and is
  // used later by Next.
  EXPECT_EQ(win->nextWeekCache, 2);
  EXPECT_FALSE(win->isUnlockNextSong);
  EXPECT_TRUE(Shown(win->imgNextLocked));
  win->ButtonNext();
  // Next pays and then waits; the game does not start before the two seconds have passed.
  EXPECT_EQ(startPlays, 0);
  Seconds(2.1);
  EXPECT_EQ(startPlays, 1);
  EXPECT_EQ(Context::Current().selectedWeek, KEZ_Week(2));
  // Week 2 starts with song 3 * 2 - 2 = 4, and the difficulty carries over from the win.
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(4));
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::NORMAL);
  // The week that was won pays 210 + 310 + 410 = 930. Starting a locked week costs nothing.
  EXPECT_EQ(data->Gold, RewardOf(1, 1) + RewardOf(2, 1) + RewardOf(3, 1));
  auto plays = Events("PlaySong");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(Param(*plays[0], "Song"), std::string(ToString(KEZ_Week(2))));
  EXPECT_EQ(Param(*plays[0], "Mode"), "STORY_MODE");
  EXPECT_EQ(Param(*plays[0], "Difficult"), "NORMAL");
}

TEST_F(WinScreenTest, AWeekIsOpenOnlyWhenAllThreeSongsAreUnlocked) {
  for (int unlocked = 0; unlocked <= 3; ++unlocked) {
    // Unlocks songs from 4 upwards: none at 0, song 4 at 1, songs 4 and 5 at 2, and all three at
    // 3.
    for (int s = 4; s <= 6; ++s) data->ListUnlockSong[size_t(s)] = s < 4 + unlocked;
    WinScreen* win = Win(MODE_PLAY::STORY_MODE, 1, Difficult::EASY, 0, 0.5f);
    EXPECT_EQ(win->isUnlockNextSong, unlocked == 3) << unlocked;
    EXPECT_EQ(Shown(win->imgNextLocked), unlocked != 3) << unlocked;
  }
}

TEST_F(WinScreenTest, NextAfterTheLastWeekIsWeekZeroAndOpen) {
  WinScreen* win = Win(MODE_PLAY::STORY_MODE, kWeeks - 1, Difficult::EASY, 0, 0.5f);
  EXPECT_EQ(win->nextWeekCache, 0);
  // Week 0 holds just song 0, which the fixture's record has unlocked from the start.
  EXPECT_TRUE(win->isUnlockNextSong);
  EXPECT_FALSE(Shown(win->imgNextLocked));
  win->ButtonBonus();
  // The bonus has already paid, so Next has nothing left to bank and skips the two-second wait.
  win->ButtonNext();  // after the bonus Next starts at once
  EXPECT_EQ(startPlays, 1);
  EXPECT_EQ(Context::Current().selectedWeek, KEZ_Week(0));
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(0));
}

TEST_F(WinScreenTest, NextIsNotOfferedInFreePlay) {
  // The button is shown first by a story win, so the free play win has to hide it actively.
  WinScreen* win = Win(MODE_PLAY::STORY_MODE, 1, Difficult::EASY, 0, 0.5f);
  EXPECT_TRUE(Shown(win->btnNext));
  win = Win(MODE_PLAY::FREE_PLAY, 1, Difficult::EASY, 0, 0.5f);
  EXPECT_FALSE(Shown(win->btnNext));
}

TEST_F(WinScreenTest, WinSongNamesTheSongInFreePlayAndTheWeekInStory) {
  Win(MODE_PLAY::FREE_PLAY, 5, Difficult::HARD, 0, 0.5f);
  Win(MODE_PLAY::STORY_MODE, 2, Difficult::EASY, 0, 0.5f);
  auto wins = Events("WinSong");
  ASSERT_EQ(wins.size(), 2u);
  // The events come in the order of the wins, so index 0 is the free play win and index 1 the
  // story win.
  EXPECT_EQ(Param(*wins[0], "Song"), std::string(ToString(KEZ_Song(5))));
  EXPECT_EQ(Param(*wins[0], "Mode"), "FREE_PLAY");
  EXPECT_EQ(Param(*wins[0], "Difficult"), "HARD");
  EXPECT_EQ(Param(*wins[1], "Song"), std::string(ToString(KEZ_Week(2))));
  EXPECT_EQ(Param(*wins[1], "Mode"), "STORY_MODE");
}


TEST_F(WinScreenTest, TheBreakdownShowsCountsComboAccuracyAndTheTimingHistogram) {
  PlayStats stats;
  // Six perfect, two good and one miss. The miss splits the row into two runs of four, so the
  // longest combo is 4. A good counts half: (6 + 2 * 0.5) / 9 is 77.777 percent, cut off to 77.77.
  for (char c : std::string("PPPGMPPGP")) {
    stats.Add(c == 'P' ? PlayStats::Rating::Perfect : c == 'G' ? PlayStats::Rating::Good : PlayStats::Rating::Miss);
  }
  // The errors sum to 182 over 8 hits, a mean of 22.75 that shows as 23. The spread is the
  // standard deviation over all 8, about 62.7, which shows as 63. Negative values are early hits.
  for (float e : {-30.0f, -20.0f, -10.0f, 40.0f, 5.0f, 5.0f, 12.0f, 180.0f}) stats.AddTimingError(e);
  WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 2, Difficult::EASY, 1234, 0.5f);
  win->ShowResults(&stats);
  EXPECT_EQ(TextOf(win->txtCounts), "PERFECT 6   GOOD 2   MISS 1");
  EXPECT_EQ(TextOf(win->txtComboAccuracy), "MAX COMBO 4   ACCURACY 77.77%");
  EXPECT_EQ(TextOf(win->txtTiming), "mean 23 ms late, spread 63 ms");
  // Bins of 50 ms: three early hits in the bin before zero, four in the one after it, 180 ms near the end.
  std::vector<float> heights;
  for (const auto& bar : win->imgHistogram) heights.push_back(bar->object().GetComponent<engine::RectTransform>()->sizeDelta.y);
  // The size is asserted first because the lines below index the list directly.
  ASSERT_EQ(heights.size(), 10u);
  EXPECT_FLOAT_EQ(heights[5], WinScreen::kHistogramHeight) << "the fullest bin fills the height";
  // Heights are relative to the fullest bin, which holds four hits, so three hits give three
  // quarters. Bin 5 begins at zero, which puts 180 ms in bin 8.
  EXPECT_FLOAT_EQ(heights[4], WinScreen::kHistogramHeight * 3 / 4);
  EXPECT_FLOAT_EQ(heights[8], WinScreen::kHistogramHeight / 4);
  EXPECT_FLOAT_EQ(heights[0], 4.0f) << "an empty bin keeps a sliver";
  EXPECT_TRUE(Shown(win->btnRetry));
  // No game behind it: an empty breakdown, not a stale one.
  win->ShowResults(nullptr);
  EXPECT_EQ(TextOf(win->txtCounts), "PERFECT 0   GOOD 0   MISS 0");
  EXPECT_EQ(TextOf(win->txtTiming), "no hits to time");
}

TEST_F(WinScreenTest, BestComboAndAccuracyAreKeptByModeDifficultyAndEntryEvenInAnOlderRecord) {
  // The fixture's record is an older one: it has no combo or accuracy lists at all.
  ASSERT_TRUE(data->ListComboFreeHard.empty());
  PlayStats good, better;
  // Five goods make a combo of 5 at 50 percent, and three perfects a combo of 3 at 100 percent.
  // Each run is better in one value, so the two bests have to come from different runs.
  for (int i = 0; i < 5; ++i) good.Add(PlayStats::Rating::Good);
  for (int i = 0; i < 3; ++i) better.Add(PlayStats::Rating::Perfect);
  Context::Current().modePlay = MODE_PLAY::FREE_PLAY;
  Context::Current().selectedSong = KEZ_Song(3);
  Context::Current().selectedDiff = Difficult::HARD;
  WinScreen::StoreBestResults(*data, good);
  WinScreen::StoreBestResults(*data, better);
  // The empty list grows just far enough to hold entry 3, hence four entries. Lists of other
  // difficulties stay empty.
  ASSERT_EQ(data->ListComboFreeHard.size(), 4u);
  EXPECT_EQ(data->ListComboFreeHard[3], 5) << "the longer combo stays";
  // Accuracy is stored as a whole number in hundredths of a percent, so 10000 is 100 percent.
  EXPECT_EQ(data->ListAccuracyFreeHard[3], 10000) << "the better accuracy replaces the worse";
  EXPECT_TRUE(data->ListComboFreeEasy.empty());
  Context::Current().modePlay = MODE_PLAY::STORY_MODE;
  Context::Current().selectedWeek = KEZ_Week(2);
  // The difficulty is still hard from above, so this result goes to the story list for hard at
  // entry 2.
  WinScreen::StoreBestResults(*data, good);
  EXPECT_EQ(data->ListAccuracyStoryHard[2], 5000) << "story results at the week's entry";
}

TEST_F(WinScreenTest, RetryPaysTheWinOnceAndStartsTheSameSongModeAndDifficultyAgain) {
  const int32_t before = data->Gold;
  WinScreen* win = Win(MODE_PLAY::FREE_PLAY, 4, Difficult::NORMAL, 1200, 0.5f);
  const int32_t won = win->gold;
  win->ButtonRetry();
  // The second press must neither pay nor start another game.
  win->ButtonRetry();
  EXPECT_EQ(startPlays, 1);
  EXPECT_EQ(CurrentScreen()->GetID(), UI_PANEL::PlayScreen);
  EXPECT_EQ(Context::Current().modePlay, MODE_PLAY::FREE_PLAY);
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(4));
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::NORMAL);
  // 510 for the song plus 1200 / 600 = 2 makes 512, paid once and already saved when the new game
  // opens.
  EXPECT_EQ(Stored().Gold, before + won);
  // Longer than the delays of the win screen, so an exit left waiting would have replaced the play
  // screen by now.
  Seconds(3);
  EXPECT_EQ(CurrentScreen()->GetID(), UI_PANEL::PlayScreen) << "no way out is still pending";

  // After the bonus has paid, Retry is locked with the other buttons.
  win = Win(MODE_PLAY::STORY_MODE, 2, Difficult::HARD, 0, 0.5f);
  win->ButtonBonus();
  win->ButtonRetry();
  // The counter still shows the one game from the first part, so Retry after the bonus started
  // nothing.
  EXPECT_EQ(startPlays, 1);
}

}  // namespace
}  // namespace rewards_test
