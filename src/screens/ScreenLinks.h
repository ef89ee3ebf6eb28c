#pragma once
// The screens that the play screen and the popups open but that live in files of their own (win, lose,
// story mode, free play). Each of those screens points its entry at its static Show when its file is linked
// in; until then a request is logged once per run and dropped, so a game without them still runs.
//
// Plain function pointers on purpose: they are set before main runs, in any order of the files.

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
