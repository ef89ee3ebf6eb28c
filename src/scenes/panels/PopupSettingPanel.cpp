// The settings popup: two level sliders and two switches on a card, with a cross to close it.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/canvas/Slider.h"
#include "scenes/PanelCatalogue.h"
#include "scenes/panels/PanelBuild.h"
#include "screens/PopupSetting.h"

namespace scenes::panels {
namespace {

using engine::Object;
using engine::Vec2;

struct SliderParts {
  engine::Slider* slider;
  engine::Image* fill;
};

SliderParts LevelSlider(Object& box, const std::string& sliderName, const std::string& fillName, float y) {
  Object* o = Element(box, sliderName, {110, y}, {500, 44});
  Sliced(*o, "progress_back");
  auto* slider = o->AddComponent<engine::Slider>();
  auto* fill = Picture(*Stretched(*o, fillName), "progress_fill", engine::Color::White(), engine::Image::Type::Filled);
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->raycastTarget = false;
  Object* handle = Element(*o, "Handle", {0, 0}, {96, 96});
  Picture(*handle, "circle_soft", pal::kGold)->raycastTarget = false;
  Picture(*Element(*handle, "imgKnob", {0, 0}, {52, 52}), "circle_soft", pal::kCream)->raycastTarget = false;
  slider->handleRect = handle->GetComponent<engine::RectTransform>();
  return {slider, fill};
}

engine::Image* Switch(Object& box, const std::string& name, float y, std::function<void()> onClick) {
  Object* o = Element(box, name, {250, y}, {200, 100});
  auto* image = Picture(*o, "toggle_on");
  auto* button = o->AddComponent<engine::Button>();
  button->onClick.AddListener(button, std::move(onClick));
  return image;
}

void RowLabel(Object& box, const std::string& name, const std::string& text, float y) {
  engine::Text* t = Label(*Element(box, name, {-250, y}, {300, 100}), text, 56, pal::kCream);
  t->style.alignH = engine::TextAlignH::Left;
}

void Content(PopupSetting& popup, Object& root) {
  Dim(root);
  Object* box = Element(root, "groupBox", {0, 40}, {900, 1060});
  Sliced(*box, "panel");
  Object* badge = Element(*box, "groupTitle", {0, 500}, {600, 150});
  Sliced(*badge, "button_blue");
  popup.txtTitle = Label(*Stretched(*badge, "txtTitle"), "Settings", 84, pal::kCream);

  engine::Handle<PopupSetting> self(&popup);
  Object* rows = Stretched(*box, "groupSettings");
  popup.groupSettings = rows;
  RowLabel(*rows, "txtMusic", "Music", 250);
  SliderParts music = LevelSlider(*rows, "sliderMusic", "imgSliderMusic", 250);
  popup.sliderMusic = music.slider;
  popup.imgSliderMusic = music.fill;
  music.slider->onValueChanged.AddListener(music.slider, [self](float) {
    if (self) self->OnUpdateMusic();
  });

  RowLabel(*rows, "txtSound", "Sound", 90);
  SliderParts sound = LevelSlider(*rows, "sliderSound", "imgSliderSound", 90);
  popup.sliderSound = sound.slider;
  popup.imgSliderSound = sound.fill;
  sound.slider->onValueChanged.AddListener(sound.slider, [self](float) {
    if (self) self->OnUpdateSound();
  });

  RowLabel(*rows, "txtHaptic", "Haptics", -70);
  popup.imgHaptic = Switch(*rows, "imgHaptic", -70, [self] {
    if (self) self->OnClickHaptic();
  });
  RowLabel(*rows, "txtGun", "Show Gun", -220);
  popup.imgGun = Switch(*rows, "imgGun", -220, [self] {
    if (self) self->OnClickGun();
  });
  // The audio offset and the way to measure it.
  RowLabel(*rows, "txtOffsetTitle", "Offset", -380);
  popup.txtOffset = Label(*Element(*rows, "txtOffset", {0, -380}, {220, 100}), "+0 ms", 52, pal::kGold);
  CaptionButton(*rows, "OnClickCalibrate", "Calibrate", {270, -380}, {280, 110}, "button_green", [self] {
    if (self) self->OnClickCalibrate();
  }, 46);

  // The calibration view, in the same card.
  Object* calibration = Stretched(*box, "groupCalibration");
  popup.groupCalibration = calibration;
  Label(*Element(*calibration, "txtHint", {0, 330}, {800, 90}), "Tap the pad with each click", 40,
        pal::kCream, false);
  popup.txtCalibration = Label(*Element(*calibration, "txtCalibration", {0, 230}, {800, 110}), "Tap along to the beat",
                               62, pal::kCyan);
  // The tap area: the middle of the card, with the beat light on it.
  Object* pad = Element(*calibration, "btnTap", {0, -20}, {800, 360});
  Sliced(*pad, "panel_light")->color = engine::Color(1, 1, 1, 0.18f);
  auto* tap = pad->AddComponent<engine::Button>();
  tap->pressedColor = tap->normalColor;
  tap->onPress.AddListener(tap, [self] {
    if (self) self->OnTapCalibration();
  });
  Object* beat = Element(*pad, "imgBeat", {0, 0}, {240, 240});
  popup.imgBeat = Picture(*beat, "circle_soft", pal::kGold);
  popup.imgBeat->raycastTarget = false;
  popup.txtTaps = Label(*Element(*calibration, "txtTaps", {0, -250}, {600, 80}), "Taps: 0", 44, pal::kCream, false);
  popup.btnSaveOffset = CaptionButton(*calibration, "OnClickSaveOffset", "Save", {-200, -390}, {340, 130},
                                      "button_green", [self] {
                                        if (self) self->OnClickSaveOffset();
                                      });
  CaptionButton(*calibration, "OnClickCloseCalibration", "Back", {200, -390}, {340, 130}, "button_grey", [self] {
    if (self) self->OnClickCloseCalibration();
  });
  calibration->SetActive(false);
  popup.beatSource = box->AddComponent<engine::AudioSource>();

  IconButton(*box, "Close", "icon_close", {400, 500}, {120, 120}, [self] {
    if (self) self->Close();
  });
}

const PanelTemplate registration{PanelShell<PopupSetting>(UI_PANEL::PopupSetting, UIPanel::ANIM_IN::FROM_SCALE,
                                                          UIPanel::ANIM_OUT::TO_SCALE, 0.3f, 0.25f, Content)};

}  // namespace
}  // namespace scenes::panels
