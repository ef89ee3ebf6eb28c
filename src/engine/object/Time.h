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
  // scale again. A delivery under way stays under way.
  void Reset() {
    const double inputTime = inputTime_;
    const int inputDepth = inputDepth_;
    *this = Time{};
    inputTime_ = inputTime;
    inputDepth_ = inputDepth;
  }

 private:
  friend class Engine;
  friend class InputTime;
  // Points into the current engine (set and cleared with it), so reading the clock costs what a global did.
  static inline Time* current_ = nullptr;
  // The input being delivered (InputTime): its time, and how deep deliveries nest. Kept with the clock because
  // every note asks each frame whether a delivery is under way.
  double inputTime_ = 0;
  int inputDepth_ = 0;
};

}  // namespace engine
