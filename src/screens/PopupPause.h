#pragma once
// PopupPause: the pause menu of a game. While it is open the game's time scale is 0; every way out goes
// through Close, which sets it back to 1.

#include "ui/UIPanel.h"

class PopupPause : public UIPanel {
 public:
  static PopupPause* Show();

  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupPause; }
  using UIPanel::Close;
  void Close() override;

  // Back to the game: the song resumes, the lanes come back.
  void ButtonResume();
  // Leaves the game for the mode's screen (story mode for story and endless, free play otherwise).
  void ButtonMainMenu();
  // The same song again from its start, score 0 and full hearts.
  void ButtonRestart();
};
