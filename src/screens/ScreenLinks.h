#pragma once
// The screens that the play screen and the popups open but that live in files of their own (win, lose,
// story mode, free play). screens::LinkScreens (called by the game's registration) points each entry at its
// screen's static Show; until then a request is logged once per run and dropped, so a game without them still
// runs.

#include <string>

struct ScreenLinks {
  using ShowWin = void (*)(int score, float perfect);  // WinScreen::Show
  using ShowLose = void (*)();                         // LoseScreen::Show
  using ShowStoryMode = void (*)();                    // StoryModeScreen::Show
  using ShowFreePlay = void (*)(bool isHot);           // FreePlayScreen::Show

  static inline ShowWin showWin = nullptr;
  static inline ShowLose showLose = nullptr;
  static inline ShowStoryMode showStoryMode = nullptr;
  static inline ShowFreePlay showFreePlay = nullptr;

  static void WinScreen(int score, float perfect);
  static void LoseScreen();
  static void StoryModeScreen();
  static void FreePlayScreen(bool isHot);

 private:
  static void ReportMissing(const std::string& screen);
};

namespace screens {
// Points ScreenLinks at the win, lose, story mode and free play screens, and start-up's main screen hook
// (StartupPanels::showMainScreen) at MainScreen::Show.
void LinkScreens();
}  // namespace screens
