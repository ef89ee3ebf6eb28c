#pragma once
// Settings the game asks of the platform for this run (the desktop loop and the window may read them), reached
// as `engine::Application::Current().targetFrameRate`. A new run starts from the defaults.

namespace engine {

enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

struct Application {
  // Frames per second the loop aims at; -1 for the platform's default.
  int targetFrameRate = -1;
  bool cursorVisible = true;
  // Priority of background scene loading.
  ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;
  // The title the app shows (window title, notification title).
  static constexpr const char* displayTitle = "Lanebeat";

  // The current run's settings (there must be an engine).
  [[nodiscard]] static Application& Current();
};

}  // namespace engine
