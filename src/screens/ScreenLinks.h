#pragma once
// The screens that the play screen and the popups open but that live in files of their own (win, lose,
// story mode, free play). Each of those screens registers its static Show when its file is linked in; a run
// starts with the registered links, and a test may change its own run's. Until a link is set a request is
// logged once per run and dropped, so a game without the screen still runs.
//
//   ScreenLinks::Current().showWin = [](int score, float perfect) { ... };   // this run only
//
// Plain function pointers on purpose: they are registered before main runs, in any order of the files.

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

  // The current run's links, copied from the registered ones when first asked for.
  [[nodiscard]] static ScreenLinks& Current();
  // What the screens' files register for every run.
  static ScreenLinks& Registered();

  static void WinScreen(int score, float perfect);
  static void LoseScreen();
  static void StoryModeScreen();
  static void FreePlayScreen(bool isHot);

 private:
  static void ReportMissing(const std::string& screen);
};
