#include <gtest/gtest.h>

#include "engine/canvas/Text.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "gameplay/PlayScreen.h"
#include "screens/PanelFixture.h"
#include "screens/PopupPause.h"

namespace {

using panel_test::Opened;

class PauseTest : public panel_test::PanelTest {
 protected:
  PlayScreen* screen = nullptr;
  int delayedCalls = 0;

  // A game in progress, then the pause button.
  void PauseAGame(MODE_PLAY mode = MODE_PLAY::FREE_PLAY) {
    Context::modePlay = mode;
    Context::selectedSong = KEZ_Song(mode == MODE_PLAY::ENDLESS_MODE ? 0 : 1);
    screen = PlayScreen::Show(true);
    ASSERT_NE(screen, nullptr);
    Context::isPlaying = true;
    screen->ButtonPause();
    relays.clear();
    Seconds(0.5);  // the menu's own transition runs on real time
  }
  PopupPause* Pause() const { return Panel<PopupPause>(UI_PANEL::PopupPause); }
};

TEST_F(PauseTest, TheOpenMenuHoldsGameTimeAndItsTransitionStillPlays) {
  PauseAGame();
  ASSERT_TRUE(Showing(UI_PANEL::PopupPause));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
  engine::Object& root = Pause()->Root->object();
  EXPECT_FLOAT_EQ(root.transform.localScale.x, 1.0f) << "the scale-in ended on real time";

  screen->StartRoutine(Context::IECallback(0.2f, [this] { ++delayedCalls; }));
  const double before = engine::Time::time;
  Seconds(3);
  EXPECT_EQ(delayedCalls, 0) << "a game-time wait stands still";
  EXPECT_DOUBLE_EQ(engine::Time::time, before);
  Pause()->ButtonResume();
  Seconds(0.3);
  EXPECT_EQ(delayedCalls, 1);
}

TEST_F(PauseTest, ResumeGoesBackToTheGame) {
  PauseAGame();
  Pause()->ButtonResume();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_TRUE(Context::isPlaying);
  EXPECT_EQ(relays, std::vector<std::string>{"ActiveTarget(true)"});
  Seconds(0.5);
  EXPECT_FALSE(Showing(UI_PANEL::PopupPause));
  EXPECT_TRUE(Showing(UI_PANEL::PlayScreen));
}

TEST_F(PauseTest, RestartStartsTheSongAgainWithScoreZeroAndFullHearts) {
  Data().LifeCount = 5;
  PauseAGame();
  screen->OnAddScore(500);
  screen->OnAddMove(0, 0);
  screen->OnMiss();
  screen->OnMiss();
  ASSERT_EQ(screen->heart, 3);
  relays.clear();

  Pause()->ButtonRestart();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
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
    Context::IsHot = c.isHot;
    Opened() = {};
    Pause()->ButtonMainMenu();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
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
  Context::selectedSong = KEZ_Song(1);
  screen = PlayScreen::Show(true);
  ASSERT_NE(screen, nullptr);
  engine::Input input(false);
  engine.AddSystem(&input);
  screen->Close(false);  // listeners are taken while shown: show again with the input running
  Seconds(0.5);
  screen = PlayScreen::Show(true);

  Context::isPlaying = false;  // the countdown
  input.onPause.Dispatch();
  EXPECT_FALSE(Showing(UI_PANEL::PopupPause));
  Context::isPlaying = true;
  input.onPause.Dispatch();
  EXPECT_TRUE(Showing(UI_PANEL::PopupPause));
  EXPECT_FALSE(Context::isPlaying);
  Pause()->ButtonResume();
  engine.RemoveSystem(&input);
}

}  // namespace
