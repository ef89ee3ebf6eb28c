#include "screens/ScreenLinks.h"

#include <set>

#include "engine/object/Engine.h"
#include "engine/object/Log.h"

namespace {

struct Reported {
  std::set<std::string> screens;
  int64_t run = -1;
};

Reported& reported() {
  static Reported r;
  return r;
}

}  // namespace

void ScreenLinks::ReportMissing(const std::string& screen) {
  Reported& r = reported();
  if (r.run != engine::Engine::runId()) r = Reported{{}, engine::Engine::runId()};
  if (!r.screens.insert(screen).second) return;
  engine::log::Error(screen + ".Show was asked for, but no " + screen +
                     " is linked into the game; link src/screens/" + screen + ".cpp, which sets ScreenLinks.");
}

void ScreenLinks::WinScreen(int score, float perfect) {
  if (showWin) showWin(score, perfect);
  else ReportMissing("WinScreen");
}

void ScreenLinks::LoseScreen() {
  if (showLose) showLose();
  else ReportMissing("LoseScreen");
}

void ScreenLinks::StoryModeScreen() {
  if (showStoryMode) showStoryMode();
  else ReportMissing("StoryModeScreen");
}

void ScreenLinks::FreePlayScreen(bool isHot) {
  if (showFreePlay) showFreePlay(isHot);
  else ReportMissing("FreePlayScreen");
}
