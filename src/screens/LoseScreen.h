#pragma once
// LoseScreen: the screen after the hearts ran out, in any mode. Continue revives the same game with full hearts
// and its score; Replay starts it again; the close button (locked for 3 seconds) goes back to the main screen.
// Nothing saved changes here.

#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"
#include "ui/UIPanel.h"

#include <string>

namespace engine {
class Button;
class Text;
}

class LoseScreen : public UIPanel {
 public:
  static constexpr float kCloseDelaySeconds = 3.0f;

  engine::Handle<engine::Button> btnClose;
  // How far through the song (or the week) the game got.
  engine::Handle<engine::Text> txtProgress;

  static LoseScreen* Show();

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::LoseScreen; }
  void OnAppear();

  // "You got 42% through the song": `progress` 0 to 1, rounded down.
  [[nodiscard]] static std::string ProgressText(float progress, bool week);

  void ButtonContinue();
  void ButtonReplay();
  void ButtonMainMenu();

  void OnContinueGranted();
  engine::Routine EnableButtonClose();
};
