#pragma once
// PopupSetting: music and sound levels, haptics on or off, and the gun option. Every change is saved at once.

#include <array>
#include <string>

#include "engine/object/Handle.h"
#include "ui/UIPanel.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

class PopupSetting : public UIPanel {
 public:
  // Their fill mirrors the sliders.
  engine::Handle<engine::Image> imgSliderMusic;
  engine::Handle<engine::Image> imgSliderSound;
  engine::Handle<engine::Slider> sliderMusic;
  engine::Handle<engine::Slider> sliderSound;
  engine::Handle<engine::Image> imgHaptic;
  // 0 off, 1 on.
  std::array<std::string, 2> sprHaptic{"toggle_off", "toggle_on"};
  engine::Handle<engine::Image> imgGun;
  std::array<std::string, 2> sprGun{"toggle_off", "toggle_on"};

  static PopupSetting* Show();

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupSetting; }
  void OnAppear();
  // Shows the saved levels and switches.
  void Init();
  // The sliders' value-changed handlers: every step of a drag is applied and saved.
  void OnUpdateMusic();
  void OnUpdateSound();
  void OnClickHaptic();
  void OnClickGun();
};
