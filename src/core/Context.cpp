#include "core/Context.h"

#include "core/Yielders.h"
#include "engine/object/Engine.h"

engine::Routine Context::IECallback(float delay, std::function<void()> callback) {
  co_await Yielders::Get(delay);
  if (callback) callback();
}

engine::Routine Context::IECallbackLoop(float delay, float count, std::function<void()> callback,
                                        std::function<void()> callbackEnd) {
  while (count > 0) {
    count -= 1;
    if (callback) callback();
    co_await Yielders::Get(delay);
  }
  if (callbackEnd) callbackEnd();
}

void Context::ExitGame() {
  if (engine::Engine* e = engine::Engine::TryCurrent()) e->RequestQuit();
}

void Context::Reset() {
  isPlaying = false;
  modePlay = MODE_PLAY::FREE_PLAY;
  selectedSong = KEZ_Song::Tutorial;
  selectedWeek = KEZ_Week(0);
  selectedDiff = Difficult::EASY;
  FistTimeInFree = true;
  IsHot = false;
  selectedButton.clear();
}
