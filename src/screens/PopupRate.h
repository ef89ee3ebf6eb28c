#pragma once
// PopupRate: asks once, after the third win, for a star rating. Five stars open the game's store page;
// fewer thank the player. Nothing is saved.

#include <array>
#include <cstdint>
#include <string>

#include "engine/object/Handle.h"
#include "ui/UIPanel.h"

namespace engine {
class Image;
}

class PopupRate : public UIPanel {
 public:
  static constexpr const char* kThanks = "Thanks for your feedback!";
  static constexpr float kThanksSeconds = 2.0f;

  std::array<engine::Handle<engine::Image>, 5> imgStar{};
  // 0 lit, 1 unlit.
  std::array<std::string, 2> sprStar{"star_on", "star_off"};
  // The highest lit star, 0-4.
  int32_t starCount = 4;

  static PopupRate* Show();

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupRate; }
  void OnAppear();
  void SetStar();
  // The star buttons pass 0-4.
  void OnClickRate(int index);
  void OnClickConfirm();
};
