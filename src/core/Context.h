#pragma once
// The state of the game being played, one per run and never saved: each run starts from the values below.
//
//   Context::Current().selectedSong = KEZ_Song(3);   // the run's context, made on first use

#include <cstdint>
#include <functional>
#include <vector>

#include "content/ContentIds.h"
#include "core/GameConst.h"
#include "engine/routine/Routine.h"

class Context {
 public:
  // The context of the current engine's run (there must be one).
  [[nodiscard]] static Context& Current();

  // A game is running: the chart clock advances and notes move.
  bool isPlaying = false;
  MODE_PLAY modePlay = MODE_PLAY::FREE_PLAY;
  // Endless mode keeps this at 0 for the whole run; the songs change inside the gameplay controller.
  KEZ_Song selectedSong = KEZ_Song::Tutorial;
  KEZ_Week selectedWeek = KEZ_Week(0);
  Difficult selectedDiff = Difficult::EASY;
  // The free-play list has not been built yet in this run.
  bool FistTimeInFree = true;
  // The free-play screen was last opened in its hot order.
  bool IsHot = false;
  // Lanes (0-3) held down, one entry per press, in press order.
  std::vector<int32_t> selectedButton;

  // Waits `delay` seconds of game time, then runs `callback` once. Run it on the object it belongs to: it stops,
  // without calling back, when that object is deactivated or destroyed first; a time scale of 0 holds it.
  static engine::Routine IECallback(float delay, std::function<void()> callback);
  // While `count` > 0: count -= 1, run `callback`, wait `delay`; then runs `callbackEnd`. So `callback` runs
  // ceil(count) times, `delay` apart from the start, and `callbackEnd` `delay` after the last one (at once when
  // `count` <= 0).
  static engine::Routine IECallbackLoop(float delay, float count, std::function<void()> callback,
                                        std::function<void()> callbackEnd);
  // Asks the platform to quit the application.
  static void ExitGame();

  // Every field of the current run's context back to its starting value (tests, the galleries); nothing without
  // a run.
  static void Reset();
};
