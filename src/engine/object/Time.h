#pragma once
// The frame clock of the current run. The engine owns one, reads the clock once per frame and writes it;
// everything else only reads it, as `engine::Time::Current().deltaTime`.

#include <cstdint>

namespace engine {

class Engine;

struct Time {
  // Seconds of game time since the run started; stands still while timeScale is 0.
  double time = 0;
  // Seconds of real time since the run started, whatever the time scale.
  double unscaledTime = 0;
  // This frame's real duration × timeScale.
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  // 0 while anyone holds a pause of the run (engine/object/Pause.h), 1 otherwise: each hold and release sets it.
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  // Game time of the last fixed step.
  double fixedTime = 0;
  int64_t frameCount = 0;
  // True while FixedUpdate and fixed-step routines run.
  bool inFixedTimeStep = false;
  // How long after its clock read a frame's picture reaches the screen (smoothed, measured by a windowed run);
  // 0 where frames are not shown as they run. What is drawn to move with time can be drawn that far ahead.
  float displayLeadSeconds = 0;

  // The clock of the engine that exists now; there must be one.
  [[nodiscard]] static Time& Current() { return *current_; }
  // nullptr while no engine exists.
  [[nodiscard]] static Time* TryCurrent() { return current_; }

  // Back to the start of a run (a fixture that reuses its engine); the next pause held or released sets the
  // scale again.
  void Reset() { *this = Time{}; }

 private:
  friend class Engine;
  // Points into the current engine (set and cleared with it), so reading the clock costs what a global did.
  static inline Time* current_ = nullptr;
};

}  // namespace engine
