#include "screens/ScreenLinks.h"

#include "core/MissingSeam.h"
#include "engine/object/Engine.h"

ScreenLinks& ScreenLinks::Current() {
  engine::RunContext& ctx = engine::Engine::Current().ctx();
  if (ScreenLinks* links = ctx.find<ScreenLinks>()) return *links;
  return ctx.emplace<ScreenLinks>(Registered());
}

ScreenLinks& ScreenLinks::Registered() {
  static ScreenLinks registered;
  return registered;
}

void ScreenLinks::ReportMissing(const std::string& screen) {
  ReportMissingSeam("ScreenLinks." + screen, screen + ".Show was asked for, but no " + screen +
                                                 " is linked into the game; link src/screens/" + screen +
                                                 ".cpp, which sets ScreenLinks.");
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
