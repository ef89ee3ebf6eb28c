#pragma once
// PopupNointernet: the no-connection notice; it closes itself after 3 seconds.

#include "ui/UIPanel.h"

class PopupNointernet : public UIPanel {
 public:
  static constexpr float kShowSeconds = 3.0f;

  static PopupNointernet* Show();

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupNoInternet; }
  void OnAppear();
};
