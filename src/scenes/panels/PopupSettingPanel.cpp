// The settings popup: the level sliders, the scroll speed, the switches, the audio offset and the ways to its
// calibration and to the controls on a card, with a cross to close it. The calibration view and the controls
// view each take the rows' place while open.

#include <string>

#include "core/Lanes.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Slider.h"
#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/PopupSetting.h"

namespace scenes::panels {
namespace {

using engine::Object;
using engine::Vec2;

// Builds one card with three pages stretched over it: the settings rows, the controls and the
// calibration. The last two are switched off once built, so the rows show first, and the popup
// keeps all three groups to swap them. Small helpers make the repeated rows; this struct carries a
// slider and its fill picture back to Content, which stores both and then adds the listener.
// Callbacks reach the popup through a handle that is tested first.
struct SliderParts {
  engine::Slider* slider;
  engine::Image* fill;
};

// Puts the Slider on the track object and turns off pointer hits on the fill, the handle and the
// knob, so a drag lands on the track wherever it starts. The slider is told only about its handle;
// the fill is returned for the popup to hold. The range stays at the slider's defaults unless the
// caller changes it.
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

// Keeps no on or off state: a click only runs the callback, and the picture starts as "toggle_on"
// whatever the setting is. The returned image is what the popup needs to show the real state.
engine::Image* Switch(Object& box, const std::string& name, float y, std::function<void()> onClick) {
  Object* o = Element(box, name, {250, y}, {200, 100});
  auto* image = Picture(*o, "toggle_on");
  auto* button = o->AddComponent<engine::Button>();
  button->onClick.AddListener(button, std::move(onClick));
  return image;
}

// The box is 300 wide around -250, so the left-aligned text starts at -400, which is 50 in from
// the card's edge.
void RowLabel(Object& box, const std::string& name, const std::string& text, float y) {
  engine::Text* t = Label(*Element(box, name, {-250, y}, {300, 100}), text, 56, pal::kCream);
  t->style.alignH = engine::TextAlignH::Left;
}

void Content(PopupSetting& popup, Object& root) {
  Dim(root);
  Object* box = Element(root, "groupBox", {0, 20}, {900, 1480});
  Sliced(*box, "panel");
  Object* badge = Element(*box, "groupTitle", {0, 710}, {600, 150});
  Sliced(*badge, "button_blue");
  popup.txtTitle = Label(*Stretched(*badge, "txtTitle"), "Settings", 84, pal::kCream);

  engine::Handle<PopupSetting> self(&popup);
  // The rows hang on this page, while the title badge and the cross hang on the card, so hiding
  // the page leaves those two in view.
  Object* page = Stretched(*box, "groupSettings");
  popup.groupSettings = page;
  RowLabel(*page, "txtMusic", "Music", 580);
  SliderParts music = LevelSlider(*page, "sliderMusic", "imgSliderMusic", 580);
  popup.sliderMusic = music.slider;
  popup.imgSliderMusic = music.fill;
  // The value passed in is dropped, as OnUpdateMusic takes no argument. The slider and its fill
  // are stored in the popup before the listener is added, so they are there by the first call.
  music.slider->onValueChanged.AddListener(music.slider, [self](float) {
    if (self) self->OnUpdateMusic();
  });

  RowLabel(*page, "txtSound", "Sound", 460);
  SliderParts sound = LevelSlider(*page, "sliderSound", "imgSliderSound", 460);
  popup.sliderSound = sound.slider;
  popup.imgSliderSound = sound.fill;
  sound.slider->onValueChanged.AddListener(sound.slider, [self](float) {
    if (self) self->OnUpdateSound();
  });

  // The scroll speed: its value in the caption, a slider on the 0.1 grid and a step either side.
  engine::Text* scrollText = Label(*Element(*page, "txtScrollSpeed", {-30, 345}, {780, 80}), "Scroll speed 1.0x", 52,
                                   pal::kCream);
  scrollText->style.alignH = engine::TextAlignH::Left;
  popup.txtScrollSpeed = scrollText;
  SliderParts scroll = LevelSlider(*page, "sliderScroll", "imgSliderScroll", 260);
  // LevelSlider places its track to the right of a row label; this one is centred and narrowed to
  // make room for the step buttons. It ends at 240 and the buttons begin at 345 - 55 = 290, so
  // even a handle centred on the track's end, reaching 48 further, stays clear of them.
  scroll.slider->object().transform.localPosition.x = 0;
  scroll.slider->object().GetComponent<engine::RectTransform>()->sizeDelta = {480, 44};
  scroll.slider->minValue = PopupSetting::kScrollMin;
  scroll.slider->maxValue = PopupSetting::kScrollMax;
  popup.sliderScroll = scroll.slider;
  popup.imgSliderScroll = scroll.fill;
  scroll.slider->onValueChanged.AddListener(scroll.slider, [self](float) {
    if (self) self->OnUpdateScroll();
  });
  // The two buttons pass only a direction, -1 or 1; the size of the step is left to the popup.
  CaptionButton(*page, "btnScrollDown", "-", {-345, 260}, {110, 100}, "button_blue", [self] {
    if (self) self->OnClickScrollStep(-1);
  }, 64);
  CaptionButton(*page, "btnScrollUp", "+", {345, 260}, {110, 100}, "button_blue", [self] {
    if (self) self->OnClickScrollStep(1);
  }, 64);

  RowLabel(*page, "txtHaptic", "Haptics", 140);
  popup.imgHaptic = Switch(*page, "imgHaptic", 140, [self] {
    if (self) self->OnClickHaptic();
  });
  RowLabel(*page, "txtGun", "Show Gun", 20);
  popup.imgGun = Switch(*page, "imgGun", 20, [self] {
    if (self) self->OnClickGun();
  });
  // Too long for RowLabel's box, so it has its own, with smaller text. It runs from -400, in line
  // with the other labels, to 140, just short of the switch that begins at 150.
  engine::Text* earlyLate = Label(*Element(*page, "txtEarlyLate", {-130, -100}, {540, 100}), "EARLY/LATE on PERFECT",
                                  37, pal::kCream);
  earlyLate->style.alignH = engine::TextAlignH::Left;
  popup.imgEarlyLate = Switch(*page, "imgEarlyLate", -100, [self] {
    if (self) self->OnClickEarlyLate();
  });
  RowLabel(*page, "txtHitSound", "Hit sound", -220);
  popup.imgHitSound = Switch(*page, "imgHitSound", -220, [self] {
    if (self) self->OnClickHitSound();
  });
  // The audio offset and the way to measure it.
  RowLabel(*page, "txtOffsetTitle", "Offset", -350);
  popup.txtOffset = Label(*Element(*page, "txtOffset", {0, -350}, {220, 100}), "+0 ms", 52, pal::kGold);
  CaptionButton(*page, "OnClickCalibrate", "Calibrate", {270, -350}, {280, 110}, "button_green", [self] {
    if (self) self->OnClickCalibrate();
  }, 46);
  CaptionButton(*page, "btnControls", "Controls", {0, -530}, {560, 130}, "button_green", [self] {
    if (self) self->OnClickControls();
  }, 60);

  // The controls page: a row a lane, two keys and two pad buttons each.
  Object* controls = Stretched(*box, "groupControls");
  popup.groupControls = controls;
  Label(*Element(*controls, "txtKeysTitle", {-95, 580}, {300, 70}), "Keys", 48, pal::kGold);
  Label(*Element(*controls, "txtPadTitle", {245, 580}, {300, 70}), "Pad", 48, pal::kGold);
  // The first two centres are the key columns and the last two the pad columns. Their midpoints,
  // -95 and 245, are where the two headings stand.
  static constexpr float kSlotX[4] = {-175, -15, 165, 325};
  for (int lane = 0; lane < lanes::kCount; ++lane) {
    // Rows go down by 150: lane 0 is at 460 and lane 3 at 10, with its buttons ending at -45. The
    // message box below starts at -115, so a fifth row, at -140, would run into it.
    const float y = 460 - 150.0f * float(lane);
    const std::string laneName(lanes::At(lane).name);
    engine::Text* name = Label(*Element(*controls, "txtLane" + laneName, {-345, y}, {170, 100}), laneName, 44,
                               pal::kCream);
    name->style.alignH = engine::TextAlignH::Left;
    for (int which = 0; which < 2; ++which) {
      // One index serves both the key and the pad lists: lane 2 with its second binding gives 2 *
      // 2 + 1 = 5. Both lists need room for two entries a lane.
      const int slot = lane * 2 + which;
      engine::Button* key = CaptionButton(*controls, "lsKeyButton" + std::to_string(slot), "D", {kSlotX[which], y},
                                          {PopupSetting::kBindingWidth, 110}, "button_blue", [self, slot] {
                                            if (self) self->OnClickBindKey(slot);
                                          }, 38);
      // CaptionButton returns the button, so the caption is looked up among its children; the
      // popup keeps it to show the bound key.
      popup.lsKeyText[size_t(slot)] = key->object().GetComponentInChildren<engine::Text>();
      engine::Button* pad = CaptionButton(*controls, "lsPadButton" + std::to_string(slot), "X", {kSlotX[2 + which], y},
                                          {PopupSetting::kBindingWidth, 110}, "button_yellow", [self, slot] {
                                            if (self) self->OnClickBindButton(slot);
                                          }, 38);
      popup.lsPadText[size_t(slot)] = pad->object().GetComponentInChildren<engine::Text>();
    }
  }
  engine::Text* message = Label(*Element(*controls, "txtControlsMessage", {0, -190}, {820, 150}), "", 40, pal::kCream,
                                false);
  message->style.wrap = true;
  popup.txtControlsMessage = message;
  CaptionButton(*controls, "btnResetControls", "Reset to defaults", {0, -400}, {620, 130}, "button_grey", [self] {
    if (self) self->OnClickResetBindings();
  }, 50);
  CaptionButton(*controls, "btnControlsBack", "Back", {0, -560}, {560, 130}, "button_green", [self] {
    if (self) self->OnClickControlsBack();
  }, 56);
  // Switched off only after the page is filled and its captions have been looked up.
  controls->SetActive(false);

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
  // With both colours equal, a press does not tint the pad, so the beat light stays the only thing
  // that changes there.
  tap->pressedColor = tap->normalColor;
  // Listens to the press, not the click, so a tap counts when the finger lands and the time it is
  // held does not enter the measured offset.
  tap->onPress.AddListener(tap, [self] {
    if (self) self->OnTapCalibration();
  });
  Object* beat = Element(*pad, "imgBeat", {0, 0}, {240, 240});
  popup.imgBeat = Picture(*beat, "circle_soft", pal::kGold);
  // The light lies over the middle of the pad, so it must let the pointer through or taps there
  // would miss the button.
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
  // The source sits on the card, not on the calibration page, so switching that page off does not
  // switch off the object that holds it.
  popup.beatSource = box->AddComponent<engine::AudioSource>();

  // Added after the three pages, so it is drawn over them and stays usable whichever one is open.
  // It closes the whole popup, while the Back buttons only leave a page.
  popup.backKeyButton = IconButton(*box, "Close", "icon_close", {400, 710}, {120, 120}, [self] {
    if (self) self->Close();
  });
}

}  // namespace

engine::Prefab PopupSettingTemplate() {
  return PanelShell<PopupSetting>(UI_PANEL::PopupSetting, UIPanel::ANIM_IN::FROM_SCALE,
      UIPanel::ANIM_OUT::TO_SCALE, 0.3f, 0.25f, Content);
}

}  // namespace scenes::panels
