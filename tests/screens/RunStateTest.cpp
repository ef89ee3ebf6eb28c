// What one run of the game sets is gone when the next run starts: each run starts from the launch values.

#include <gtest/gtest.h>

#include "core/Context.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "engine/object/Engine.h"
#include "gameplay/AudioSpectrum.h"
#include "gameplay/Autoplay.h"
#include "gameplay/PlayFieldEvents.h"
#include "screens/QuickStart.h"
#include "screens/PopupLuckyWheel.h"
#include "screens/ScreenLinks.h"
#include "screens/StorePage.h"

namespace {

// A named function gives the link a real address that differs from null. It is not meant to be
// called.
void ShowNoWin(int, float) {}

// Each case runs two engines one after the other. The setting is changed under the first and has
// to be back at its launch value under the second.
TEST(RunState, WhatARunSetsIsGoneInTheNextRun) {
  // Static so that the captureless lambdas below can use it, and so that it outlives both engines
  // while a pointer to it is held.
  static LoggingUrlOpener opener;
  struct Case {
    // Plain function pointers are enough because the lambdas capture nothing: one changes the
    // setting, the other tells whether it is untouched.
    const char* name;
    void (*set)();
    bool (*atLaunchValue)();
  };
  const Case cases[] = {
      {"context", [] { Context::Current().modePlay = MODE_PLAY::ENDLESS_MODE; },
       [] { return Context::Current().modePlay == MODE_PLAY::FREE_PLAY; }},
      {"autoplay switch", [] { Autoplay::requested() = true; }, [] { return !Autoplay::requested(); }},
      {"quick start", [] { QuickStart::requested() = QuickStart::Request{}; },
       [] { return !QuickStart::requested().has_value(); }},
      {"spectrum reading", [] { AudioSpectrum::spectrumValue() = 42; },
       [] { return AudioSpectrum::spectrumValue() == 0; }},
      {"wheel's draws", [] { PopupLuckyWheel::randomRange() = [](int min, int) { return min; }; },
       [] { return !PopupLuckyWheel::randomRange(); }},
      {"screen link", [] { ScreenLinks::Current().showWin = ShowNoWin; },
       [] { return ScreenLinks::Current().showWin == nullptr; }},
      {"start-up hook", [] { StartupPanels::Current().guiInit = [] {}; },
       [] { return !StartupPanels::Current().guiInit; }},
      {"countdown hook", [] { GameplayHooks::Current().showCountdown = [](int, float) {}; },
       [] { return !GameplayHooks::Current().showCountdown; }},
      {"song count", [] { GameManager::songCountSource() = [] { return 3; }; },
       [] { return !GameManager::songCountSource(); }},
      {"store opener", [] { StorePage::SetOpener(&opener); }, [] { return &StorePage::Opener() != &opener; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner block ends the first engine before the second is built, so the two do not
      // overlap.
      engine::Engine first;
      ASSERT_TRUE(c.atLaunchValue());
      c.set();
      // Proves that the change took effect. Without it, a setter that did nothing would let the
      // final check pass for the wrong reason.
      ASSERT_FALSE(c.atLaunchValue());
    }
    engine::Engine second;
    EXPECT_TRUE(c.atLaunchValue());
  }
}

}  // namespace
