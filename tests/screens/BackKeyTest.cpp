// The Back key (Escape, Android's Back, the gamepad's Back) on every menu: the top popup closes, a mode's
// screen goes back to the main screen, the main screen asks whether to leave, and leaving ends the run with
// the record as it was saved.

#include <gtest/gtest.h>

#include <functional>

#include "core/Database.h"
#include "engine/input/Input.h"
#include "screens/FreePlayScreen.h"
#include "screens/MenuScreensFixture.h"
#include "screens/PopupQuit.h"
#include "screens/StoryModeScreen.h"

namespace {

using menus_test::MenuTest;

class BackKeyTest : public MenuTest {
 protected:
  engine::Input input{false};

  BackKeyTest() {
    engine.AddSystem(&input);
    Seconds(0.1);  // the panel manager takes the input's Back key on its next update
  }
  ~BackKeyTest() override { engine.RemoveSystem(&input); }

  void Press(SDL_Keycode key) {
    input.InjectKey(key, true);
    input.InjectKey(key, false);
    Seconds(1);  // transitions end
  }
  static void ShowPopup(UI_PANEL id) {
    if (UIPanel* p = GUIManager::Instance()->NewPanel(id)) p->OnAppear(0);
  }
};

struct BackCase {
  const char* what;
  std::function<void()> arrange;
  UI_PANEL screenAfter;
  UI_PANEL popupAfter;
};

TEST_F(BackKeyTest, EachScreenAndPopupGoesBackOneStep) {
  const BackCase cases[] = {
      {"main screen: asks whether to leave", [] { MainScreen::Show(); }, UI_PANEL::MainScreen, UI_PANEL::PopupQuit},
      {"the leave question: stays", [] { MainScreen::Show(); PopupQuit::Show(); }, UI_PANEL::MainScreen,
       UI_PANEL::NONE},
      {"a popup over the main screen closes", [] { MainScreen::Show(); ShowPopup(UI_PANEL::PopupSetting); },
       UI_PANEL::MainScreen, UI_PANEL::NONE},
      {"a message closes", [] { MainScreen::Show(); ShowPopup(UI_PANEL::PopupWarning); }, UI_PANEL::MainScreen,
       UI_PANEL::NONE},
      {"free play goes back to the main screen", [] { MainScreen::Show(); FreePlayScreen::Show(false); },
       UI_PANEL::MainScreen, UI_PANEL::NONE},
      {"story mode goes back to the main screen", [] { MainScreen::Show(); StoryModeScreen::Show(); },
       UI_PANEL::MainScreen, UI_PANEL::NONE},
      {"the popup first, then the screen", [] { FreePlayScreen::Show(false); ShowPopup(UI_PANEL::PopupWarning); },
       UI_PANEL::FreePlayScreen, UI_PANEL::NONE},
  };
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    for (const BackCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (key == SDLK_ESCAPE ? " (Escape)" : " (Back)"));
      c.arrange();
      Seconds(1);
      Press(key);
      EXPECT_EQ(CurrentScreen(), c.screenAfter);
      EXPECT_EQ(TopPopup(), c.popupAfter);
      EXPECT_FALSE(engine.quitRequested());
      // Leave nothing open for the next case.
      while (gui->GetTopPopup()) gui->DismissTopPopup();
      Seconds(1);
    }
  }
}

TEST_F(BackKeyTest, ConfirmingTheQuestionOnTheMainScreenEndsTheRunAndKeepsTheSave) {
  MainScreen::Show();
  Data().Gold = 1234;
  Database::SaveData();
  const std::string saved = store.GetString("GameData");
  Press(SDLK_ESCAPE);
  ASSERT_EQ(TopPopup(), UI_PANEL::PopupQuit);
  UIPanel* question = gui->GetTopPopup();
  EXPECT_EQ(TextAt(question->object(), "Root/groupBox/txtMessage"), PopupQuit::kQuestion);
  ASSERT_TRUE(Tap(question->object(), "Root/groupBox/ButtonQuit"));
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(store.GetString("GameData"), saved) << "leaving writes nothing and loses nothing";
}

}  // namespace
