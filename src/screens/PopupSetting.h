#pragma once
// PopupSetting: music and sound levels, haptics on or off, the gun option, the scroll speed, EARLY / LATE on
// PERFECT hits, the hit sound and the audio offset. Every change is saved at once. Its calibration view plays
// a steady click for about 10 s while the player taps along, shows the median offset of the taps and saves it
// on request; its controls view binds each lane's keys and gamepad buttons.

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

  engine::Handle<engine::Slider> sliderScroll;
  engine::Handle<engine::Image> imgSliderScroll;
  // "Scroll speed 1.0x".
  engine::Handle<engine::Text> txtScrollSpeed;
  engine::Handle<engine::Image> imgEarlyLate;
  engine::Handle<engine::Image> imgHitSound;
  // The controls view, shown in the settings rows' place like the calibration view.
  engine::Handle<engine::Object> groupControls;
  // The captions of the binding buttons: lane by lane, two a lane (Left 0-1, Down 2-3, Up 4-5, Right 6-7).
  std::array<engine::Handle<engine::Text>, 8> lsKeyText{};
  std::array<engine::Handle<engine::Text>, 8> lsPadText{};
  // What the controls page says: waiting for a press, a refused binding, a saved one.
  engine::Handle<engine::Text> txtControlsMessage;

  static constexpr float kScrollMin = 0.5f;
  static constexpr float kScrollMax = 3.0f;
  static constexpr float kScrollStep = 0.1f;
  // The binding buttons' width and their captions' largest size.
  static constexpr float kBindingWidth = 150;
  static constexpr float kBindingTextSize = 38;

  static PopupSetting* Show();

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupSetting; }
  // Back leaves the controls or calibration view for the settings rows first, then closes.
  bool OnBackKey() override;
  void OnAppear();
  // Shows the saved levels and switches.
  void Init();
  // The sliders' value-changed handlers: every step of a drag is applied and saved.
  void OnUpdateMusic();
  void OnUpdateSound();
  void OnClickHaptic();
  void OnClickGun();

  void OnUpdateScroll();
  // One step (+1 faster, -1 slower) of the scroll speed.
  void OnClickScrollStep(int direction);
  void OnClickEarlyLate();
  void OnClickHitSound();

  void OnClickControls();
  void OnClickControlsBack();
  // Waits for the next key (or gamepad button) pressed and binds it to `slot` (lane × 2 + which).
  void OnClickBindKey(int slot);
  void OnClickBindButton(int slot);
  void OnClickResetBindings();
  // The scroll speed a slider value stands for: on the 0.1 grid, within 0.5 to 3.
  [[nodiscard]] static float SnapScroll(float value);
  [[nodiscard]] static std::string ScrollText(float speed);
  // The caption size at which `caption` fits `width` canvas units, at most `largest`.
  [[nodiscard]] static float CaptionSize(const std::string& caption, float width, float largest);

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
  void ShowScroll(float speed);
  void ShowBindings();
  void SetMessage(const std::string& text);
  void Bound(const std::string& what);
  void FinishCalibration();
  void StopCalibration();
  bool calibrating_ = false;
  std::vector<double> taps_;  // seconds into the click track
  std::optional<int> measured_;
};
