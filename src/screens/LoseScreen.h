#pragma once
// LoseScreen: the screen after the hearts ran out, in any mode. Continue revives the same game with full hearts
// and its score; Replay starts it again; the close button (locked for 3 seconds) goes back to the main screen.
// Nothing saved changes here.

#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
}

class LoseScreen : public UIPanel {
 public:
  static constexpr float kCloseDelaySeconds = 3.0f;

  engine::Handle<engine::Button> btnClose;

  static LoseScreen* Show();

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::LoseScreen; }
  void OnAppear();

  void ButtonContinue();
  void ButtonReplay();
  void ButtonMainMenu();

  void OnContinueGranted();
  engine::Routine EnableButtonClose();
};
