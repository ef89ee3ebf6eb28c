#pragma once
// The frame clock. The engine reads the clock once per frame and writes these; everything else only reads.

#include <cstdint>

namespace engine {

struct Time {
  // Seconds of game time since the run started; stands still while timeScale is 0.
  static inline double time = 0;
  // Seconds of real time since the run started, whatever the time scale.
  static inline double unscaledTime = 0;
  // This frame's real duration × timeScale.
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline float fixedDeltaTime = 0.02f;
  // Game time of the last fixed step.
  static inline double fixedTime = 0;
  static inline int64_t frameCount = 0;
  // True while FixedUpdate and fixed-step routines run.
  static inline bool inFixedTimeStep = false;
  // How long after its clock read a frame's picture reaches the screen (smoothed, measured by a windowed run);
  // 0 where frames are not shown as they run. What is drawn to move with time can be drawn that far ahead.
  static inline float displayLeadSeconds = 0;

  static void Reset() {
    time = unscaledTime = fixedTime = 0;
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
    inFixedTimeStep = false;
    displayLeadSeconds = 0;
  }
};

}  // namespace engine
