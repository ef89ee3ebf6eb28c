/*
 * Drives a real PlayScreen through the calls a running game makes on it and checks what it then
 * holds and shows: score, hearts, progress bar, rating picture, the singing figures and the
 * screens it opens. Start fills the shared Context and shows the screen, the test calls
 * OnAddScore, OnAddMove, OnMiss, OnEnemyHit or OnWin, and Frames or Seconds move time on so that
 * count-ups, delayed haptics and returns to idle can play out. Song 0 is the tutorial, song 1 has
 * a skeletal opponent, song 2 a picture opponent, and song 3 a faster partner and a shaking stage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/ObjectPerfect.h"
#include "screens/PlayScreen.h"
#include "screens/LoseScreen.h"
#include "screens/WinScreen.h"
#include "ui/GUIManager.h"
#include "screens/PanelFixture.h"

namespace {

using panel_test::Opened;

class PlayScreenTest : public panel_test::PanelTest {
 protected:
  // Null until Start has run. A test may call Start more than once, and the pointer then stands
  // for the newest game.
  PlayScreen* screen = nullptr;

  // Opens a fresh game of `song` in `mode` with `maxMove` player notes.
  PlayScreen* Start(int song, MODE_PLAY mode = MODE_PLAY::FREE_PLAY, int32_t maxMove = 10) {
    // The mode and the songs go in before Show, which takes only the fresh-or-continue flag and so
    // has to find them in the Context.
    Context::Current().modePlay = mode;
    Context::Current().selectedSong = KEZ_Song(song);
    Context::Current().selectedWeek = KEZ_Week(1);
    // True asks for a fresh game; false is the continue after a loss, which keeps score and
    // progress.
    screen = PlayScreen::Show(true);
    // The note count is what the progress bar and the perfect share are measured against. A failed
    // Show comes back as null, and the ASSERT_NE around Start ends the test before the pointer is
    // used.
    if (screen) screen->SetMaxMove(maxMove);
    return screen;
  }

  // This is the text on screen, not the score itself: the text counts up to the score over time,
  // so it lags behind right after OnAddScore.
  [[nodiscard]] std::string ScoreText() const { return screen->txtScore->text; }
  [[nodiscard]] std::string PlayerAnimation() const { return std::string(screen->skePlayer->CurrentName()); }
  [[nodiscard]] ObjectPerfect* Rating() const { return screen->objStateClone.get(); }
};

TEST_F(PlayScreenTest, ShowRecordsTheScreenAsThePlayFieldAndSetsUpAFreshGame) {
  // The hearts are taken from the saved LifeCount at set-up, so it has to be set before Start.
  Data().LifeCount = 4;
  ASSERT_NE(Start(1), nullptr);
  EXPECT_EQ(PlayScreen::Instance(), screen);
  EXPECT_EQ(IPlayField::Instance(), screen);
  EXPECT_TRUE(Showing(UI_PANEL::PlayScreen));
  EXPECT_EQ(screen->heart, 4);
  EXPECT_EQ(screen->txtHeart->text, "4");
  EXPECT_EQ(ScoreText(), "0");
  ASSERT_NE(Rating(), nullptr) << "the rating picture is spawned on the first set-up";
  // The picture exists from the start but stays hidden until a judgement needs it.
  EXPECT_FALSE(Rating()->object().activeSelf());
  EXPECT_FLOAT_EQ(Rating()->transform().position().y, 3.0f);
  EXPECT_TRUE(screen->objProgess->activeSelf());
  EXPECT_FALSE(screen->txtMaxScore->object().activeSelf());
  EXPECT_TRUE(static_cast<bool>(GameplayHooks::Current().showCountdown)) << "the countdown goes to the countdown popup";
}

// One judgement: the score before it, the points it brings and what must follow. The points alone
// tell the screen which rating it is, as OnAddScore gets nothing else.
struct ScoreCase {
  const char* name;
  int startScore;
  int sc;
  int score;
  int perfects;
  const char* picture;  // nullptr: no rating picture
  engine::HapticType haptic;
};

TEST_F(PlayScreenTest, EachJudgementScoresShowsItsPictureAndBuzzesAMomentLater) {
  const ScoreCase cases[] = {
      {"perfect", 0, 500, 500, 1, "rating_perfect", engine::HapticType::LightImpact},
      {"good", 0, 250, 250, 0, "rating_good", engine::HapticType::LightImpact},
      {"hold tick", 100, 30, 130, 0, nullptr, engine::HapticType::LightImpact},
      {"miss at 1000 stops at 0", 1000, -3000, 0, 0, "rating_miss", engine::HapticType::Failure},
  };
  ASSERT_NE(Start(1), nullptr);
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new set-up for each case, so that the counts start from zero: without it the GOOD case
    // would still see the perfect of the case before.
    screen->Init(true);
    // Set after Init, since a fresh set-up puts the score back to 0.
    screen->score = c.startScore;
    haptics.played.clear();
    Frames(1);
    screen->OnAddScore(c.sc);
    // The score has a floor of 0: 1000 - 3000 would be -2000, but the miss case ends at 0.
    EXPECT_EQ(screen->score, c.score);
    // The total from before the points is kept next to the new one; in the hold tick case that is
    // 100 beside 130.
    EXPECT_EQ(screen->scoreOld, c.startScore);
    EXPECT_EQ(screen->perfectCount, c.perfects);
    EXPECT_EQ(screen->skeEffectScore->CurrentName(), "action");
    if (c.picture) {
      ASSERT_TRUE(Rating()->object().activeSelf());
      EXPECT_EQ(Rating()->image->spriteName(), c.picture);
    } else {
      EXPECT_FALSE(Rating()->object().activeSelf());
    }
    // 0.05 s is still inside the wait of 0.1 s; the next step brings the total to 0.15 s, just
    // past it.
    Seconds(0.05);
    EXPECT_TRUE(haptics.played.empty()) << "the haptic waits 0.1 s";
    Seconds(0.1);
    ASSERT_EQ(haptics.played.size(), 1u);
    EXPECT_EQ(haptics.played[0], c.haptic);
    // 0.75 s after the points, the count-up has reached its end and the text agrees with the
    // score.
    Seconds(0.6);
    EXPECT_EQ(ScoreText(), std::to_string(c.score));
  }
}

TEST_F(PlayScreenTest, HapticsOffGivesNoBuzz) {
  Data().Haptic = false;
  ASSERT_NE(Start(1), nullptr);
  screen->OnAddScore(500);
  screen->OnMiss();
  // Long past the 0.1 s wait, so a haptic that was only delayed would have been recorded by now.
  Seconds(0.5);
  EXPECT_TRUE(haptics.played.empty());
}

TEST_F(PlayScreenTest, AMoveSingsTheLaneAndFillsTheProgressTowardsMovesOverMaxMove) {
  ASSERT_NE(Start(1, MODE_PLAY::FREE_PLAY, 4), nullptr);
  // The first argument is the lane and the second the length of a hold, 0 for a tap. One move out
  // of 4 takes the bar to 1 / 4 = 0.25.
  screen->OnAddMove(2, 0);
  EXPECT_EQ(screen->move, 1);
  EXPECT_EQ(PlayerAnimation(), "aaa");
  // The bar glides to its new value after a move, so it is read only once the glide is over.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(screen->imgProgess->fillAmount, 0.25f);
  Seconds(2);
  EXPECT_EQ(PlayerAnimation(), "idle") << "idle follows once the singing has played";

  screen->OnAddMove(9, 1.0f);  // an unknown lane sings lane 0
  EXPECT_EQ(PlayerAnimation(), "iii");
  // The hold is 1 second long: at 0.9 s the figure still sings, at 1.1 s it is back to idle.
  Seconds(0.9);
  EXPECT_EQ(PlayerAnimation(), "iii") << "a hold keeps singing for its length";
  Seconds(0.2);
  EXPECT_EQ(PlayerAnimation(), "idle");
}

TEST_F(PlayScreenTest, TheSixthMissLosesOnceAndLaterMissesOpenNothing) {
  Data().LifeCount = 6;
  ASSERT_NE(Start(1, MODE_PLAY::FREE_PLAY, 20), nullptr);
  // High enough that all eight misses of this test can take their full 3000 without reaching the
  // floor of 0, which would hide how many were charged.
  screen->score = 50000;
  // Five misses leave one of the six hearts. Each miss also counts as a note gone by, so the bar
  // stands at 5 / 20.
  for (int i = 1; i <= 5; ++i) screen->OnMiss();
  EXPECT_EQ(screen->heart, 1);
  EXPECT_EQ(screen->txtHeart->text, "1");
  EXPECT_FALSE(screen->isLose);
  EXPECT_TRUE(Opened().calls.empty());
  EXPECT_FLOAT_EQ(screen->imgProgess->fillAmount, 5.0f / 20.0f) << "a miss moves the bar at once";
  EXPECT_EQ(PlayerAnimation(), "sad");

  // The sixth miss takes the last heart, and only this one ends the game and opens the lose
  // screen.
  screen->OnMiss();
  EXPECT_TRUE(screen->isLose);
  EXPECT_EQ(Count("EndPlay(true)"), 1);
  EXPECT_EQ(Opened().calls, std::vector<std::string>{"LoseScreen"});

  screen->OnMiss();
  screen->OnMiss();
  EXPECT_EQ(Count("EndPlay(true)"), 1);
  EXPECT_EQ(Opened().calls.size(), 1u);
  // The misses after the loss open nothing but still cost points: 50000 - 8 * 3000 = 26000.
  EXPECT_EQ(screen->score, 50000 - 8 * 3000);

  screen->OnWin();
  EXPECT_EQ(Opened().calls.size(), 1u) << "a lost game opens no win screen";
}

TEST_F(PlayScreenTest, TheRatingPictureGoesWithThePlayScreen) {
  // A way to leave the play screen: by losing, by winning or by going back to the menu. The
  // picture must not outlive the screen in any of them.
  struct Case {
    const char* to;
    std::function<void(PlayScreen&)> leave;
  } cases[] = {
      {"the lose screen",
       [](PlayScreen& play) {
         // With one heart left, the next miss is the one that loses.
         play.heart = 1;
         play.OnMiss();
       }},
      {"the win screen", [](PlayScreen& play) { play.OnWin(); }},
      {"the main screen", [](PlayScreen&) { GUIManager::ShowMainScreen(); }},
  };
  // Here the links open the real lose and win screens, so that the play screen is truly replaced;
  // the tests that read Opened() only look at which screen was asked for.
  ScreenLinks::Current().showLose = [] { LoseScreen::Show(); };
  ScreenLinks::Current().showWin = [](int score, float perfect) { WinScreen::Show(score, perfect); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    ASSERT_NE(Start(1), nullptr);
    Frames(1);
    // A first miss brings the picture up, so that there is something to take away when the screen
    // is left.
    screen->OnMiss();
    ASSERT_TRUE(Rating()->object().activeInHierarchy());
    c.leave(*screen);
    Frames(1);
    EXPECT_NE(gui->GetCurrentScreen(), screen);
    // This asks for activeInHierarchy, which is also false when a parent is off, so hiding either
    // the picture or something above it will do.
    EXPECT_FALSE(Rating()->object().activeInHierarchy()) << "no MISS left over the next screen";
    // Looked at again 1.5 s later, in case something still running on the picture brings it back
    // over the next screen.
    Seconds(1.5);
    EXPECT_FALSE(Rating()->object().activeInHierarchy());
  }
}

struct KeepCase {
  const char* name;
  MODE_PLAY mode;
};

TEST_F(PlayScreenTest, TheTutorialAndEndlessModeKeepTheScoreOnAMissButCostAHeart) {
  // Both cases play song 0, so the tutorial is told apart by its song in free play, and endless by
  // its mode.
  const KeepCase cases[] = {{"tutorial", MODE_PLAY::FREE_PLAY}, {"endless", MODE_PLAY::ENDLESS_MODE}};
  for (const KeepCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Start(0, c.mode), nullptr);
    screen->OnAddScore(500);
    // Read from the running game, so the check holds whatever LifeCount the fixture provides.
    const int hearts = screen->heart;
    screen->OnMiss();
    // In an ordinary song the 3000 points of a miss would have pushed 500 down to the floor of 0.
    EXPECT_EQ(screen->score, 500);
    EXPECT_EQ(screen->heart, hearts - 1);
    ASSERT_TRUE(Rating()->object().activeSelf());
    EXPECT_EQ(Rating()->image->spriteName(), "rating_miss");
  }
}

TEST_F(PlayScreenTest, EndlessHidesTheProgressAndRaisesTheHighScoreLive) {
  // The saved record has to be there before Start, because the label shows it from the beginning.
  Data().EndlessScore = 600;
  ASSERT_NE(Start(0, MODE_PLAY::ENDLESS_MODE), nullptr);
  EXPECT_FALSE(screen->objProgess->activeSelf());
  ASSERT_TRUE(screen->txtMaxScore->object().activeSelf());
  EXPECT_EQ(screen->txtMaxScore->text, "High Score : 600");
  // 500 is below the record of 600, so neither the saved value nor the label moves.
  screen->OnAddScore(500);
  EXPECT_EQ(Data().EndlessScore, 600);
  EXPECT_EQ(screen->txtMaxScore->text, "High Score : 600");
  // The total is now 750, above 600: the record and its label change during the game, without
  // waiting for its end.
  screen->OnAddScore(250);
  EXPECT_EQ(Data().EndlessScore, 750);
  EXPECT_EQ(screen->txtMaxScore->text, "High Score : 750");
  screen->OnAddMove(0, 0);
  EXPECT_FLOAT_EQ(screen->imgProgess->fillAmount, 0.0f);
}

TEST_F(PlayScreenTest, AScoreNearTheTopStopsThereAndSoDoesTheEndlessHighScore) {
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  for (MODE_PLAY mode : {MODE_PLAY::FREE_PLAY, MODE_PLAY::ENDLESS_MODE}) {
    ASSERT_NE(Start(1, mode), nullptr);
    // 100 below the largest int32, so that adding 500 in plain 32-bit arithmetic would overflow.
    screen->score = kTop - 100;
    screen->OnAddScore(500);
    EXPECT_EQ(screen->score, kTop) << ToString(mode);
    // A second gain, made when the score already stands at the top, must not wrap around either.
    screen->OnAddScore(30);
    EXPECT_EQ(screen->score, kTop) << ToString(mode);
    if (mode == MODE_PLAY::ENDLESS_MODE) {
      // The record takes the capped score, so it ends at the same limit.
      EXPECT_EQ(Data().EndlessScore, kTop);
    }
  }
}

TEST_F(PlayScreenTest, AContinueRefillsTheHeartsAndKeepsScoreProgressAndPerfects) {
  // Three hearts, so the three misses below are exactly enough to lose.
  Data().LifeCount = 3;
  ASSERT_NE(Start(1, MODE_PLAY::FREE_PLAY, 10), nullptr);
  screen->OnAddMove(0, 0);
  screen->OnAddScore(500);
  for (int i = 0; i < 3; ++i) screen->OnMiss();
  ASSERT_TRUE(screen->isLose);
  // Gives the bar time to come to rest; a value read in the middle of its glide would not match
  // the one after the continue.
  Seconds(1);
  const int score = screen->score;
  const float fill = screen->imgProgess->fillAmount;

  // The continue reuses the same screen: it clears the loss and refills the hearts from LifeCount,
  // but leaves the score, the perfect count and the bar as they were.
  ASSERT_EQ(PlayScreen::Show(false), screen);
  EXPECT_FALSE(screen->isLose);
  EXPECT_EQ(screen->heart, 3);
  EXPECT_EQ(screen->score, score);
  EXPECT_EQ(screen->perfectCount, 1);
  EXPECT_FLOAT_EQ(screen->imgProgess->fillAmount, fill);

  // A fresh start on that same screen wipes everything the continue had kept. The second of
  // waiting after it would let a leftover count-up or glide show itself.
  PlayScreen::Show(true);
  Seconds(1);
  EXPECT_EQ(screen->score, 0);
  EXPECT_EQ(screen->move, 0);
  EXPECT_EQ(screen->perfectCount, 0);
  EXPECT_EQ(ScoreText(), "0");
  EXPECT_FLOAT_EQ(screen->imgProgess->fillAmount, 0.0f);
}

TEST_F(PlayScreenTest, AResetRightAfterAScoreLeavesNoOldCountUpOnTheText) {
  ASSERT_NE(Start(1), nullptr);
  screen->OnAddScore(500);
  screen->OnAddMove(0, 0);
  // After 0.1 s the text and the bar are still on their way to the new values. Init has to stop
  // both, or they would write over the reset during the second that follows.
  Seconds(0.1);
  screen->Init(true);
  Seconds(1);
  EXPECT_EQ(ScoreText(), "0");
  EXPECT_FLOAT_EQ(screen->imgProgess->fillAmount, 0.0f);
}

TEST_F(PlayScreenTest, WinningOpensTheWinScreenWithScoreAndPerfectShare) {
  ASSERT_NE(Start(1, MODE_PLAY::FREE_PLAY, 4), nullptr);
  // The points add up to 1750, and three of the four notes are perfect, so the share handed to the
  // win screen is 3 / 4 = 0.75.
  for (int sc : {500, 500, 500, 250}) screen->OnAddScore(sc);
  screen->OnWin();
  ASSERT_EQ(Opened().calls, std::vector<std::string>{"WinScreen"});
  EXPECT_EQ(Opened().lastScore, 1750);
  EXPECT_FLOAT_EQ(Opened().lastPerfect, 0.75f);
}

// The song and the timeScale its partner's dance should run at; 1.0 is the animation's normal
// speed.
struct PartnerCase {
  int song;
  float speed;
};

TEST_F(PlayScreenTest, ThePartnerDancesFasterOnlyAboveTheBaseTempo) {
  const PartnerCase cases[] = {{1, 1.0f}, {3, 1.5f}};
  for (const PartnerCase& c : cases) {
    SCOPED_TRACE("song " + std::to_string(c.song));
    ASSERT_NE(Start(c.song), nullptr);
    EXPECT_TRUE(screen->skePartner->object().activeSelf());
    EXPECT_EQ(screen->skePartner->CurrentName(), "idle");
    EXPECT_FLOAT_EQ(screen->skePartner->timeScale, c.speed);
  }
}

TEST_F(PlayScreenTest, ASkeletalOpponentSingsItsNotesAndTheTutorialsGoToThePartner) {
  ASSERT_NE(Start(1), nullptr);
  EXPECT_TRUE(screen->isUseSkeleton);
  ASSERT_TRUE(screen->skeEnemy->object().activeSelf());
  EXPECT_FALSE(screen->imgEnemy->object().activeSelf());
  // Lane 3 sings "eee". Over the tests of this file the lanes 0 to 3 sing "iii", "ooo", "aaa" and
  // "eee", for the player and the other skeletons alike.
  screen->OnEnemyHit(3, 0);
  EXPECT_EQ(screen->skeEnemy->CurrentName(), "eee");
  Seconds(2);
  EXPECT_EQ(screen->skeEnemy->CurrentName(), "idle");

  ASSERT_NE(Start(0), nullptr);
  EXPECT_FALSE(screen->skeEnemy->object().activeSelf()) << "the tutorial has no opponent";
  EXPECT_FALSE(screen->imgEnemy->object().activeSelf());
  // With both opponent figures hidden, the partner takes over the enemy's notes, here lane 1 with
  // "ooo".
  screen->OnEnemyHit(1, 0);
  EXPECT_EQ(screen->skePartner->CurrentName(), "ooo");
}

TEST_F(PlayScreenTest, APictureOpponentGoesBackToIdleAfterItsUpClipOrTheHoldLength) {
  struct Case {
    const char* name;
    float time;
    // Seconds until the picture is back in Idle: the length of the clip for a tap, the length of
    // the note for a hold.
    double idleAfter;
  };
  const Case cases[] = {{"tap", 0, 0.4}, {"2-beat hold", 2.0f, 2.0}};
  ASSERT_NE(Start(2), nullptr);
  EXPECT_FALSE(screen->isUseSkeleton);
  ASSERT_TRUE(screen->imgEnemy->object().activeSelf());
  EXPECT_FALSE(screen->skeEnemy->object().activeSelf());
  // The time a tap's pose is held, and so the 0.4 s expected in the tap case.
  EXPECT_FLOAT_EQ(screen->timeMin, 0.4f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen->OnEnemyHit(2, c.time);
    EXPECT_EQ(screen->animEnemy->currentStateName(), "Up");
    // Looks 0.05 s before and 0.05 s after the expected return: 0.35 and 0.45 s for the tap, 1.95
    // and 2.05 s for the hold.
    Seconds(c.idleAfter - 0.05);
    EXPECT_EQ(screen->animEnemy->currentStateName(), "Up");
    Seconds(0.1);
    EXPECT_EQ(screen->animEnemy->currentStateName(), "Idle");
  }
  // A new note cancels the pending return of the one before.
  screen->OnEnemyHit(0, 2.0f);
  Seconds(0.3);
  // The hold begun 0.3 s ago would have returned to idle at 2.0 s. This tap sets its own return at
  // 0.3 + 0.4 = 0.7 s, so the check at 0.75 s already finds Idle.
  screen->OnEnemyHit(3, 0);
  EXPECT_EQ(screen->animEnemy->currentStateName(), "Right");
  Seconds(0.45);
  EXPECT_EQ(screen->animEnemy->currentStateName(), "Idle");
  // Now 2.25 s after the hold began, past the moment its own return was due.
  Seconds(1.5);
  EXPECT_EQ(screen->animEnemy->currentStateName(), "Idle");
}

TEST_F(PlayScreenTest, AShakingStagePunchesTheBackgroundAndSettlesAtScaleOne) {
  ASSERT_NE(Start(3), nullptr);
  EXPECT_EQ(screen->Background->spriteName(), "bg_stage_4") << "the song's own background";
  // This reference is used again after the second Start, so the background must remain the same
  // object when a new game is set up.
  engine::Transform& bg = screen->Background->object().transform;
  screen->OnEnemyHit(0, 0);
  Frames(1);
  EXPECT_NE(bg.localScale.x, 1.0f);
  // The punch changes the scale by at most 0.01; the extra 0.0001 leaves room for float rounding.
  EXPECT_LE(std::abs(bg.localScale.x - 1.0f), 0.0101f);
  // The scale has to come back to exactly 1, otherwise repeated notes could leave the stage
  // slightly larger or smaller.
  Seconds(0.1);
  EXPECT_FLOAT_EQ(bg.localScale.x, 1.0f);
  EXPECT_FLOAT_EQ(bg.localScale.y, 1.0f);

  ASSERT_NE(Start(1), nullptr);
  screen->OnEnemyHit(0, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(bg.localScale.x, 1.0f) << "a song without the shake leaves the stage still";
}

TEST_F(PlayScreenTest, EndlessShowsEachSongsOpponentAndLoadsItOnlyWhenItChanges) {
  ASSERT_NE(Start(0, MODE_PLAY::ENDLESS_MODE), nullptr);
  EXPECT_FALSE(screen->skeEnemy->object().activeSelf());
  // The argument is the place of the song in the catalogue. Song 0 does have an opponent here,
  // although none is shown when the same song is the tutorial.
  screen->ChangeEnemyEndless(0);
  ASSERT_TRUE(screen->skeEnemy->object().activeSelf());
  // enemyNow holds the opponent, not the song: songs 0, 1 and 3 give 0, and song 2 gives 1.
  EXPECT_EQ(screen->enemyNow, 0);
  EXPECT_EQ(screen->skeEnemy->CurrentName(), "idle");
  screen->OnEnemyHit(2, 0);
  EXPECT_EQ(screen->skeEnemy->CurrentName(), "aaa") << "endless opponents sing their own notes";
  EXPECT_NE(screen->skePartner->CurrentName(), "aaa");

  screen->ChangeEnemyEndless(1);  // the same opponent: it goes on singing
  // Loading the figure again would have put it back to "idle", so the singing that goes on shows
  // that the load was skipped.
  EXPECT_EQ(screen->skeEnemy->CurrentName(), "aaa");

  screen->ChangeEnemyEndless(2);  // the picture opponent
  EXPECT_EQ(screen->enemyNow, 1);
  EXPECT_FALSE(screen->skeEnemy->object().activeSelf());
  ASSERT_TRUE(screen->imgEnemy->object().activeSelf());
  screen->OnEnemyHit(1, 0);
  EXPECT_EQ(screen->animEnemy->currentStateName(), "Down");

  screen->ChangeEnemyEndless(3);
  EXPECT_TRUE(screen->skeEnemy->object().activeSelf());
  EXPECT_FALSE(screen->imgEnemy->object().activeSelf());
  EXPECT_FLOAT_EQ(screen->skePartner->timeScale, 1.5f) << "the partner follows the endless song's tempo";

  screen->ChangeEnemyEndless(99);  // outside the catalogue: nothing changes
  EXPECT_EQ(screen->enemyNow, 0);
}

TEST_F(PlayScreenTest, AnEndlessContinueShowsTheCurrentSongsOpponentAndItSingsOn) {
  struct Case {
    int song;         // the endless song lost in
    int laterSong;    // the next endless song, with the same opponent
    bool skeleton;    // its opponent is a skeleton (else a picture)
    // The speed the partner should have after the continue, which follows the endless song and not
    // the selected one.
    float partnerSpeed;
  } cases[] = {{1, 3, true, 1.0f}, {3, 1, true, 1.5f}, {2, 2, false, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("lost in endless song " + std::to_string(c.song));
    ASSERT_NE(Start(0, MODE_PLAY::ENDLESS_MODE), nullptr);
    // An endless run begins with song 0, so the screen has already shown one opponent before the
    // song that is lost.
    screen->ChangeEnemyEndless(0);
    screen->ChangeEnemyEndless(c.song);
    ASSERT_EQ(PlayScreen::Show(false), screen);  // the lose screen's continue

    EXPECT_EQ(screen->skeEnemy->object().activeSelf(), c.skeleton);
    EXPECT_EQ(screen->imgEnemy->object().activeSelf(), !c.skeleton);
    ASSERT_NE(screen->currentSong, nullptr);
    // The selected song is still 0 at this point, so the continue has to go by the song last
    // passed to ChangeEnemyEndless.
    EXPECT_EQ(screen->currentSong->ID, KEZ_Song(c.song));
    EXPECT_FLOAT_EQ(screen->skePartner->timeScale, c.partnerSpeed);

    // As the opponent is the same, its load can be skipped; a figure wrongly hidden by the
    // continue would therefore stay hidden.
    screen->ChangeEnemyEndless(c.laterSong);
    EXPECT_EQ(screen->skeEnemy->object().activeSelf(), c.skeleton) << "the next song with the same opponent";
    EXPECT_EQ(screen->imgEnemy->object().activeSelf(), !c.skeleton);
    screen->OnEnemyHit(1, 0);
    if (c.skeleton) {
      EXPECT_EQ(screen->skeEnemy->CurrentName(), "ooo");
    } else {
      EXPECT_EQ(screen->animEnemy->currentStateName(), "Down");
    }
  }
}

TEST_F(PlayScreenTest, ChangeEnemyFollowsTheSelectedStorySong) {
  ASSERT_NE(Start(1, MODE_PLAY::STORY_MODE), nullptr);
  EXPECT_TRUE(screen->isUseSkeleton);
  ASSERT_NE(screen->currentWeek, nullptr);
  // Only the Context changes here; ChangeEnemy has to read the new song from it and swap the
  // skeleton of song 1 for the picture of song 2.
  Context::Current().selectedSong = KEZ_Song(2);
  screen->ChangeEnemy();
  EXPECT_FALSE(screen->isUseSkeleton);
  EXPECT_TRUE(screen->imgEnemy->object().activeSelf());
  EXPECT_EQ(screen->currentSong->ID, KEZ_Song(2));
}

TEST_F(PlayScreenTest, ThePauseButtonStopsTheGameAndOpensThePauseMenu) {
  ASSERT_NE(Start(1), nullptr);
  // Set by hand, as no countdown has run in this test; the false checked below then has to come
  // from the pause button.
  Context::Current().isPlaying = true;
  screen->ButtonPause();
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_TRUE(Showing(UI_PANEL::PopupPause));
  EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f);
  EXPECT_EQ(Count("ActiveTarget(false)"), 1);
}

}  // namespace
