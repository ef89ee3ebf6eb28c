#pragma once
// PopupQuit: the Back key on the main screen asks whether to leave the game. Leaving ends the run the way
// closing the window does; the saved record is already on disk (every change is saved at once).

#include "ui/UIPanel.h"

class PopupQuit : public UIPanel {
 public:
  static constexpr const char* kQuestion = "Leave Lanebeat?";

  static PopupQuit* Show();

  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupQuit; }

  void ButtonQuit();
  void ButtonStay();
};
