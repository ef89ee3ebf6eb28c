#pragma once
// Settings the game asks of the platform; the desktop loop and the window read them.

namespace engine {

enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

struct Application {
  // Frames per second the loop aims at; -1 for the platform's default.
  static inline int targetFrameRate = -1;
  static inline bool cursorVisible = true;
  // Priority of background scene loading.
  static inline ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;
  // The title the app shows (window title, notification title).
  static inline const char* displayTitle = "Lanebeat";
};

}  // namespace engine
