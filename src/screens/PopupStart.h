#pragma once
// PopupStart: one picture of the countdown before a song (three, two, one, go). Each Show replaces the
// picture of the one reused panel and schedules its own close.

#include <array>
#include <string>

#include "engine/object/Handle.h"
#include "ui/UIPanel.h"

namespace engine {
class Image;
}

class PopupStart : public UIPanel {
 public:
  engine::Handle<engine::Image> img;
  // 0 three, 1 two, 2 one, 3 go.
  std::array<std::string, 4> lsSprite{"count_three", "count_two", "count_one", "count_go"};
  float duration = 0.5f;

  // `type` 0-3; closes itself after `duration` seconds of game time.
  static PopupStart* Show(int type, float duration);

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupStart; }
  void OnAppear(int type);
  // Back during a countdown or a count-in pauses the game.
  bool OnBackKey() override;
};
