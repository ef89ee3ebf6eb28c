/*
 * Forwards requests for the win, lose, story mode and free play screens through function pointers
 * kept in the current run's context, so callers need not include those screens. A null pointer
 * leads to ReportMissing instead of a call.
 */
#include "screens/ScreenLinks.h"

#include "engine/object/Check.h"
#include "engine/object/Engine.h"

ScreenLinks& ScreenLinks::Current() { return engine::Engine::Current().ctx().ensure<ScreenLinks>(); }

void ScreenLinks::ReportMissing(const std::string& screen) {
  // The screen's name is part of the key, so reporting one missing screen does not silence the
  // report for another.
  engine::ErrorOncePerRun("ScreenLinks." + screen, screen + ".Show was asked for, but no " + screen +
                                                       " is linked into this run; screens::LinkScreens sets "
                                                       "ScreenLinks.");
}

void ScreenLinks::WinScreen(int score, float perfect) {
  if (ShowWin show = Current().showWin) show(score, perfect);
  else ReportMissing("WinScreen");
}

void ScreenLinks::LoseScreen() {
  if (ShowLose show = Current().showLose) show();
  else ReportMissing("LoseScreen");
}

void ScreenLinks::StoryModeScreen() {
  if (ShowStoryMode show = Current().showStoryMode) show();
  else ReportMissing("StoryModeScreen");
}

void ScreenLinks::FreePlayScreen(bool isHot) {
  if (ShowFreePlay show = Current().showFreePlay) show(isHot);
  else ReportMissing("FreePlayScreen");
}
