#pragma once
// The screens that the play screen and the popups open but that live in files of their own (win, lose,
// story mode, free play). screens::LinkScreens points the current run's entries at those screens' static Show
// (every run of the game gets it with its panel manager); until then a request is logged once per run and
// dropped, so a game without them still runs.
//
//   ScreenLinks::Current().showWin = [](int score, float perfect) { ... };   // this run only

#include <string>

struct ScreenLinks {
  using ShowWin = void (*)(int score, float perfect);  // WinScreen::Show
  using ShowLose = void (*)();                         // LoseScreen::Show
  using ShowStoryMode = void (*)();                    // StoryModeScreen::Show
  using ShowFreePlay = void (*)(bool isHot);           // FreePlayScreen::Show

  ShowWin showWin = nullptr;
  ShowLose showLose = nullptr;
  ShowStoryMode showStoryMode = nullptr;
  ShowFreePlay showFreePlay = nullptr;

  // The current run's links; none until LinkScreens (or a test) sets them.
  [[nodiscard]] static ScreenLinks& Current();

  static void WinScreen(int score, float perfect);
  static void LoseScreen();
  static void StoryModeScreen();
  static void FreePlayScreen(bool isHot);

 private:
  static void ReportMissing(const std::string& screen);
};

namespace screens {
// Points the current run's ScreenLinks at the win, lose, story mode and free play screens, and its start-up
// main screen hook (StartupPanels::showMainScreen) at MainScreen::Show.
void LinkScreens();
}  // namespace screens
