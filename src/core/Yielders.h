#pragma once
// The shared cache of game-time waits: one wait object per distinct duration, so routines that wait the same
// length share it. It saves allocation only; a wait object holds no state of its own between uses.

#include "engine/routine/Routine.h"

class Yielders {
 public:
  // The cached wait of `seconds` of game time; the reference stays valid for the process.
  [[nodiscard]] static const engine::WaitSeconds& Get(float seconds);
};
