#pragma once
// PopupWarning: a short message ("Not enough Gold!", "No Internet", ...) that closes itself after a while.

#include <string>

#include "engine/object/Handle.h"
#include "ui/UIPanel.h"

namespace engine {
class Text;
}

class PopupWarning : public UIPanel {
 public:
  engine::Handle<engine::Text> MessageText;

  // Every caller passes 2 seconds.
  static PopupWarning* Show(const std::string& message, float duration);

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupWarning; }
  void OnAppear(const std::string& message, float duration);
};
