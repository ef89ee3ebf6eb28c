#pragma once
// PopupPause: the pause menu of a game. While it is open it holds a pause of the game's time; every way out
// goes through Close, which lets go of it (the run's time goes on once no one else holds one). Resuming a song
// counts in first (the countdown pictures, one beat apart, on real time) with the game still stopped; the menu
// steps aside meanwhile and comes back if the player pauses again (Back, or the window losing focus).

#include "engine/object/Pause.h"
#include "engine/routine/Routine.h"
#include "ui/UIPanel.h"

class PopupPause : public UIPanel {
 public:
  static PopupPause* Show();
  // The pause popup while it is shown (counting in included; not while it fades out), else nullptr.
  [[nodiscard]] static PopupPause* Open();

  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupPause; }
  using UIPanel::Close;
  void Close() override;
  // Back resumes; during the count-in it pauses again.
  bool OnBackKey() override;

  // Back to the game: a count-in, then Resume. Paused in the countdown before a song, the countdown itself
  // leads back in: the popup just closes.
  void ButtonResume();
  // The song resumes, the lanes come back, the popup closes.
  void Resume();
  // Leaves the game for the mode's screen (story mode for story and endless, free play otherwise).
  void ButtonMainMenu();
  // The same song again from its start, score 0 and full hearts.
  void ButtonRestart();

  [[nodiscard]] bool countingIn() const { return countIn_ != 0; }
  // Ends a running count-in and shows the menu again; the game stays paused.
  void StopCountIn();

 private:
  engine::Routine CountIn(float stepSeconds);
  void ShowMenu(bool show);
  engine::RoutineId countIn_ = 0;
  engine::PauseRequest pause_;
};
