/*
 * Drives the pause menu through the real panels and checks what it does to game time, to isPlaying
 * and to the relays sent. Opening the menu stops game time, and resuming shows a count-in on real
 * time before the game runs again, unless a gameplay countdown was interrupted, which then simply
 * goes on. Other tests leave through restart or the main menu, or pause by the Back key, the pause
 * key or loss of focus. Seconds advances real time, so a test can wait while game time stands
 * still. The last test adds GameServices, whose own hold on game time must combine with the
 * menu's.
 */
#include <gtest/gtest.h>

#include "engine/canvas/Text.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "core/EventGlobalManager.h"
#include "gameplay/GameplayController.h"
#include "screens/PlayScreen.h"
#include "screens/PanelFixture.h"
#include "engine/canvas/Image.h"
#include "screens/PopupPause.h"
#include "screens/PopupStart.h"
#include "services/GameServices.h"

#include <functional>

namespace {

using panel_test::Opened;

// Fixture with a play screen that tests show themselves. Unless a test creates a
// GameplayController, nothing starts the song, so isPlaying is set by hand.
class PauseTest : public panel_test::PanelTest {
 protected:
  PlayScreen* screen = nullptr;
  // Counts how often the delayed callback ran, to tell a wait on game time from one on real time.
  int delayedCalls = 0;

  // A game in progress, then the pause button.
  void PauseAGame(MODE_PLAY mode = MODE_PLAY::FREE_PLAY) {
    // Mode and song are set before the play screen is shown. Endless mode takes song 0, the other
    // modes song 1.
    Context::Current().modePlay = mode;
    Context::Current().selectedSong = KEZ_Song(mode == MODE_PLAY::ENDLESS_MODE ? 0 : 1);
    screen = PlayScreen::Show(true);
    ASSERT_NE(screen, nullptr);
    Context::Current().isPlaying = true;
    screen->ButtonPause();
    // Drops the relays sent by the pause itself, so that a test compares only what its own action
    // sends.
    relays.clear();
    Seconds(0.5);  // the menu's own transition runs on real time
  }
  PopupPause* Pause() const { return Panel<PopupPause>(UI_PANEL::PopupPause); }
};

TEST_F(PauseTest, TheOpenMenuHoldsGameTimeAndItsTransitionStillPlays) {
  PauseAGame();
  ASSERT_TRUE(Showing(UI_PANEL::PopupPause));
  EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f);
  engine::Object& root = Pause()->Root->object();
  EXPECT_FLOAT_EQ(root.transform.localScale.x, 1.0f) << "the scale-in ended on real time";

  // A wait of 0.2 s on game time, started while that time is stopped. The count-in lasts three
  // steps of 1 s, so at 2.9 s the wait has not moved; at 3.3 s it has had about 0.3 s and the
  // callback has run once.
  screen->StartRoutine(Context::IECallback(0.2f, [this] { ++delayedCalls; }));
  const double before = engine::Time::Current().time;
  Seconds(3);
  EXPECT_EQ(delayedCalls, 0) << "a game-time wait stands still";
  EXPECT_DOUBLE_EQ(engine::Time::Current().time, before);
  Pause()->ButtonResume();
  Seconds(2.9);
  EXPECT_EQ(delayedCalls, 0) << "the count-in holds game time too";
  Seconds(0.4);
  EXPECT_EQ(delayedCalls, 1);
}

// No gameplay controller here: the count-in steps are 1 second (the countdown's longest).
TEST_F(PauseTest, ResumeCountsInWithTheCountdownPicturesThenGoesBackToTheGame) {
  PauseAGame();
  Pause()->ButtonResume();
  const char* pictures[] = {"count_three", "count_two", "count_one"};
  // Each pass checks the state at the start of a step and then lets that step run out, so the loop
  // ends just as the game is released.
  for (const char* picture : pictures) {
    SCOPED_TRACE(picture);
    EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f) << "the game stays stopped while counting in";
    EXPECT_FALSE(Context::Current().isPlaying);
    EXPECT_TRUE(relays.empty());
    EXPECT_TRUE(Pause()->countingIn());
    EXPECT_FALSE(Pause()->Root->object().activeSelf()) << "the menu steps aside";
    ASSERT_TRUE(Showing(UI_PANEL::PopupStart));
    auto* start = Panel<PopupStart>(UI_PANEL::PopupStart);
    EXPECT_EQ(start->img->spriteName(), picture);
    Seconds(1);
  }
  EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f);
  EXPECT_TRUE(Context::Current().isPlaying);
  EXPECT_EQ(relays, std::vector<std::string>{"ActiveTarget(true)"});
  EXPECT_EQ(Panel<PopupStart>(UI_PANEL::PopupStart)->img->spriteName(), "count_go");
  Seconds(1);
  EXPECT_FALSE(Showing(UI_PANEL::PopupPause));
  EXPECT_FALSE(Showing(UI_PANEL::PopupStart)) << "go closes after its own beat";
  EXPECT_TRUE(Showing(UI_PANEL::PlayScreen));
}

// At 3.05 s the count-in has just ended, and the closing menu still counts as showing. Back must
// pause again in that gap, and the fade-out already under way must not close the menu that was
// just brought back.
TEST_F(PauseTest, BackRightAfterTheCountInPausesWhileTheMenuIsStillFadingOut) {
  PauseAGame();
  Pause()->ButtonResume();
  Seconds(3.05);
  ASSERT_TRUE(Context::Current().isPlaying);
  ASSERT_TRUE(Showing(UI_PANEL::PopupPause)) << "the menu's fade-out is still running";
  EXPECT_TRUE(gui->OnBackKey());
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f);
  Seconds(1);
  EXPECT_TRUE(Showing(UI_PANEL::PopupPause));
  EXPECT_TRUE(Pause()->Root->object().activeSelf());
}

TEST_F(PauseTest, BackOrFocusLossDuringTheCountInPausesAgain) {
  struct Case {
    const char* what;
    std::function<void()> pauseAgain;
  } cases[] = {
      {"the Back key", [this] { EXPECT_TRUE(gui->OnBackKey()); }},
      {"the window losing focus", [this] { engine.SendApplicationPause(true); }},
      {"the pause button", [this] { screen->ButtonPause(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PauseAGame();
    Pause()->ButtonResume();
    // Halfway through the second of the three steps, so a picture is showing and a later step is
    // still to come.
    Seconds(1.5);
    ASSERT_TRUE(Pause()->countingIn());
    c.pauseAgain();
    EXPECT_FALSE(Pause()->countingIn());
    EXPECT_TRUE(Pause()->Root->object().activeSelf()) << "the menu is back";
    EXPECT_FALSE(Showing(UI_PANEL::PopupStart));
    // Longer than the 1.5 s that were left, so a count-in that had not been cancelled would have
    // restarted the game by now.
    Seconds(5);
    EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f);
    EXPECT_FALSE(Context::Current().isPlaying) << "nothing carries on by itself";
    EXPECT_TRUE(Showing(UI_PANEL::PopupPause));
    // Resuming again counts in from the start.
    Pause()->ButtonResume();
    Seconds(3.1);
    EXPECT_TRUE(Context::Current().isPlaying);
    EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f);
    // Lets the menu finish closing, so that the next case starts with a plain running game.
    Seconds(1);
  }
}

TEST_F(PauseTest, BackDuringTheCountdownPausesItAndResumeLetsTheCountdownGoOn) {
  auto* controller = engine::Object::Create("GameplayController")->AddComponent<GameplayController>();
  Context::Current().selectedSong = KEZ_Song(1);  // 120 bpm: countdown steps of 0.83 s
  screen = PlayScreen::Show(true);
  ASSERT_NE(screen, nullptr);
  EventGlobalManager::Instance()->OnStartPlay.Dispatch();
  Seconds(1);
  ASSERT_TRUE(controller->countdownRunning());
  ASSERT_EQ(gui->GetTopPopup()->GetID(), UI_PANEL::PopupStart) << "the first picture is up";
  EXPECT_TRUE(gui->OnBackKey());
  EXPECT_TRUE(Showing(UI_PANEL::PopupPause));
  EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f);
  // Real time only: the countdown gets 1 s before the pause and 3 s after it, and these 5 s add
  // nothing to it.
  Seconds(5);
  EXPECT_TRUE(controller->countdownRunning()) << "the countdown waits under the menu";
  EXPECT_FALSE(Context::Current().isPlaying);
  Pause()->ButtonResume();
  EXPECT_FALSE(Pause()->countingIn()) << "the countdown itself leads back in";
  EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f);
  EXPECT_FALSE(Context::Current().isPlaying) << "the song starts at the countdown's go, not at the resume";
  Seconds(3);
  EXPECT_FALSE(controller->countdownRunning());
  EXPECT_TRUE(Context::Current().isPlaying);
  // Before the first picture (no popup up yet) the play screen itself takes Back.
  EventGlobalManager::Instance()->OnStartPlay.Dispatch();
  // Shorter than one countdown step of 0.83 s, so no picture has come up yet.
  Seconds(0.2);
  ASSERT_TRUE(controller->countdownRunning());
  EXPECT_TRUE(gui->OnBackKey());
  EXPECT_TRUE(Showing(UI_PANEL::PopupPause));
  Pause()->ButtonResume();
  engine::Destroy(&controller->object());
}

TEST_F(PauseTest, LosingFocusMidSongOpensThePauseMenuAndItStaysOnReturn) {
  Context::Current().selectedSong = KEZ_Song(1);
  screen = PlayScreen::Show(true);
  ASSERT_NE(screen, nullptr);
  Context::Current().isPlaying = true;
  relays.clear();
  engine.SendApplicationPause(true);
  EXPECT_TRUE(Showing(UI_PANEL::PopupPause));
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f);
  // Exactly one relay: the targets are switched off once for this pause.
  EXPECT_EQ(relays, std::vector<std::string>{"ActiveTarget(false)"});
  engine.SendApplicationPause(true);  // told twice (about to go, gone): one menu
  engine.SendApplicationPause(false);
  Seconds(3);
  EXPECT_TRUE(Showing(UI_PANEL::PopupPause)) << "the game waits for the player";
  EXPECT_FALSE(Context::Current().isPlaying);
  // Not mid-song (a lost game, the menus): focus changes open nothing.
  Pause()->ButtonMainMenu();
  Seconds(1);
  screen->isLose = true;
  engine.SendApplicationPause(true);
  EXPECT_FALSE(Showing(UI_PANEL::PopupPause));
}

TEST_F(PauseTest, RestartStartsTheSongAgainWithScoreZeroAndFullHearts) {
  // Set before the screen is shown, since the hearts start from the life count: two misses take
  // them from 5 to 3, and the restart brings them back to 5.
  Data().LifeCount = 5;
  PauseAGame();
  screen->OnAddScore(500);
  screen->OnAddMove(0, 0);
  screen->OnMiss();
  screen->OnMiss();
  ASSERT_EQ(screen->heart, 3);
  relays.clear();

  Pause()->ButtonRestart();
  EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f);
  // The order matters here: the old play is ended before the new one starts.
  EXPECT_EQ(relays, (std::vector<std::string>{"EndPlay(false)", "StartPlay"}));
  EXPECT_EQ(screen->score, 0);
  EXPECT_EQ(screen->move, 0);
  EXPECT_EQ(screen->perfectCount, 0);
  EXPECT_EQ(screen->heart, 5);
  Seconds(1);
  EXPECT_EQ(screen->txtScore->text, "0");
  EXPECT_EQ(screen->txtHeart->text, "5");
  EXPECT_FALSE(Showing(UI_PANEL::PopupPause));
}

// One way out of the pause menu. The screen field holds the name that the fixture records when a
// screen is opened, and isHot is compared only for the free play screen.
struct MenuCase {
  const char* name;
  MODE_PLAY mode;
  bool isHot;
  const char* screen;
};

TEST_F(PauseTest, MenuLeavesTheGameForTheModesScreen) {
  const MenuCase cases[] = {
      {"free play, hot order", MODE_PLAY::FREE_PLAY, true, "FreePlayScreen"},
      {"story", MODE_PLAY::STORY_MODE, false, "StoryModeScreen"},
      {"endless goes to the story screen too", MODE_PLAY::ENDLESS_MODE, false, "StoryModeScreen"},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    PauseAGame(c.mode);
    Context::Current().IsHot = c.isHot;
    // The record of opened screens is shared across the loop, so it is cleared after the game is
    // set up and before the menu button is pressed.
    Opened() = {};
    Pause()->ButtonMainMenu();
    EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f);
    EXPECT_EQ(relays, (std::vector<std::string>{"EndPlay(false)", "BackToMenu"}));
    EXPECT_EQ(Opened().calls, std::vector<std::string>{c.screen});
    if (std::string(c.screen) == "FreePlayScreen") {
      EXPECT_TRUE(Opened().lastHot);
    }
    Seconds(0.5);
    EXPECT_FALSE(Showing(UI_PANEL::PopupPause));
  }
}

TEST_F(PauseTest, ThePauseKeyPausesOnlyARunningGame) {
  Context::Current().selectedSong = KEZ_Song(1);
  screen = PlayScreen::Show(true);
  ASSERT_NE(screen, nullptr);
  // A local object that the engine only gets a pointer to, so it has to be removed again before
  // the test returns.
  engine::Input input(false);
  engine.AddSystem(&input);
  screen->Close(false);  // listeners are taken while shown: show again with the input running
  Seconds(0.5);
  screen = PlayScreen::Show(true);

  Context::Current().isPlaying = false;  // no song and no countdown running (no controller here)
  input.onPause.Dispatch();
  EXPECT_FALSE(Showing(UI_PANEL::PopupPause));
  Context::Current().isPlaying = true;
  input.onPause.Dispatch();
  EXPECT_TRUE(Showing(UI_PANEL::PopupPause));
  EXPECT_FALSE(Context::Current().isPlaying);
  Pause()->ButtonResume();
  engine.RemoveSystem(&input);
}


// The background handler and the pause menu each hold their own pause of game time; neither one ending starts
// the time the other still stops.
TEST_F(PauseTest, AwayAndBackUnderThePauseMenuLeavesTheGameStoppedUntilTheMenuResumesIt) {
  auto* services = engine::Object::Create("GameServices")->AddComponent<GameServices>();
  services->SetEnabled(false);  // its background handling only, not its start-up with the platform
  // One order of pausing, leaving and coming back. The cases share the same panels and the same
  // engine, so each round has to release both holds before the next one starts.
  struct Case {
    const char* what;
    std::function<void()> before;  // how the menu came up
    bool resumeWhileAway;          // the resume reached the menu before the app came back
  };
  const Case cases[] = {
      {"the menu open, then away and back", [this] { PauseAGame(); }, false},
      {"away mid-song opens the menu, then back", [this] {
         // No pause button here: the song is left running, and the loss of focus in the loop is
         // what opens the menu.
         Context::Current().selectedSong = KEZ_Song(1);
         screen = PlayScreen::Show(true);
         Context::Current().isPlaying = true;
         Seconds(0.5);
       }, false},
      {"the menu resumed while away", [this] { PauseAGame(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    engine.SendApplicationPause(true);
    ASSERT_TRUE(Showing(UI_PANEL::PopupPause));
    // Game time at the moment when both holds are in place. Later checks compare against it
    // exactly, since even one frame of running time would show as a difference.
    const double frozen = engine::Time::Current().time;
    if (c.resumeWhileAway) {
      Pause()->ButtonResume();
      // The count-in runs on real time even while away, so after 3.1 s the menu has let go and
      // only the background's hold is left.
      Seconds(3.1);
      EXPECT_FALSE(Pause()->countingIn());
      EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f) << "still away";
      EXPECT_DOUBLE_EQ(engine::Time::Current().time, frozen);
      engine.SendApplicationPause(false);
      Seconds(1);
      EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f) << "back, and nothing else holds the game";
      EXPECT_GT(engine::Time::Current().time, frozen);
      continue;
    }
    Seconds(2);
    engine.SendApplicationPause(false);
    Seconds(3);
    EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f) << "back under the open menu";
    EXPECT_DOUBLE_EQ(engine::Time::Current().time, frozen) << "game time has not moved since the song stopped";
    EXPECT_FALSE(Context::Current().isPlaying);
    EXPECT_TRUE(Showing(UI_PANEL::PopupPause));
    Pause()->ButtonResume();
    // The three steps take 3 s: at 2.9 s game time is still frozen, and the further 0.2 s carry it
    // past the end.
    Seconds(2.9);
    EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f) << "counting in";
    EXPECT_DOUBLE_EQ(engine::Time::Current().time, frozen);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f);
    EXPECT_TRUE(Context::Current().isPlaying);
    EXPECT_GT(engine::Time::Current().time, frozen);
    Seconds(1);
  }
  // Holds are kept by the engine, so one left behind by any of the rounds would show up here.
  EXPECT_FALSE(engine.pauses().paused());
}

}  // namespace
