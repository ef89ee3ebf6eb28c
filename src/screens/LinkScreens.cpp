/*
 * Fills the current run's ScreenLinks with small lambdas that open the concrete panels, and
 * registers the main screen's start-up hook, so callers holding only ScreenLinks need not include
 * the panels' headers.
 */
#include "screens/FreePlayScreen.h"
#include "screens/LoseScreen.h"
#include "screens/MainScreen.h"
#include "screens/ScreenLinks.h"
#include "screens/StoryModeScreen.h"
#include "screens/WinScreen.h"

namespace screens {

void LinkScreens() {
  ScreenLinks::Current().showWin = [](int score, float perfect) { WinScreen::Show(score, perfect); };
  ScreenLinks::Current().showLose = [] { LoseScreen::Show(); };
  ScreenLinks::Current().showStoryMode = [] { StoryModeScreen::Show(); };
  ScreenLinks::Current().showFreePlay = [](bool isHot) { FreePlayScreen::Show(isHot); };
  MainScreen::RegisterShowHook();
}

}  // namespace screens
