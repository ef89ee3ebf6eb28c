#pragma once
// PopupSetting: music and sound levels, haptics on or off, the gun option and the audio offset. Every change
// is saved at once. Its calibration view plays a steady click for about 10 s while the player taps along,
// shows the median offset of the taps and saves it on request.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Handle.h"
#include "ui/UIPanel.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Object;
class Slider;
class Text;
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
  // "Settings", or "Calibrate" in the calibration view.
  engine::Handle<engine::Text> txtTitle;
  // The saved offset, "+12 ms".
  engine::Handle<engine::Text> txtOffset;
  // The settings rows, and the calibration view shown in their place.
  engine::Handle<engine::Object> groupSettings;
  engine::Handle<engine::Object> groupCalibration;
  engine::Handle<engine::Text> txtCalibration;
  engine::Handle<engine::Text> txtTaps;
  // Flashes on every click.
  engine::Handle<engine::Image> imgBeat;
  engine::Handle<engine::Button> btnSaveOffset;
  // Plays the click track.
  engine::Handle<engine::AudioSource> beatSource;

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

  // Calibration: opens the view and starts the click; a tap (timed by engine::InputTime) on the tap area;
  // saves the measured offset; back to the settings.
  void OnClickCalibrate();
  void OnTapCalibration();
  void OnClickSaveOffset();
  void OnClickCloseCalibration();
  [[nodiscard]] bool calibrating() const { return calibrating_; }
  [[nodiscard]] std::optional<int> measuredOffsetMs() const { return measured_; }
  [[nodiscard]] static std::string OffsetText(int offsetMs);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void FinishCalibration();
  void StopCalibration();
  bool calibrating_ = false;
  std::vector<double> taps_;  // seconds into the click track
  std::optional<int> measured_;
};
