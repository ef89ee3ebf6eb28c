// The settings popup: two level sliders and two switches on a card, with a cross to close it.

#include <string>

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
  Object* box = Element(root, "groupBox", {0, 40}, {900, 900});
  Sliced(*box, "panel");
  Object* badge = Element(*box, "groupTitle", {0, 420}, {600, 150});
  Sliced(*badge, "button_blue");
  Label(*Stretched(*badge, "txtTitle"), "Settings", 84, pal::kCream);

  engine::Handle<PopupSetting> self(&popup);
  RowLabel(*box, "txtMusic", "Music", 200);
  SliderParts music = LevelSlider(*box, "sliderMusic", "imgSliderMusic", 200);
  popup.sliderMusic = music.slider;
  popup.imgSliderMusic = music.fill;
  music.slider->onValueChanged.AddListener(music.slider, [self](float) {
    if (self) self->OnUpdateMusic();
  });

  RowLabel(*box, "txtSound", "Sound", 30);
  SliderParts sound = LevelSlider(*box, "sliderSound", "imgSliderSound", 30);
  popup.sliderSound = sound.slider;
  popup.imgSliderSound = sound.fill;
  sound.slider->onValueChanged.AddListener(sound.slider, [self](float) {
    if (self) self->OnUpdateSound();
  });

  RowLabel(*box, "txtHaptic", "Haptics", -150);
  popup.imgHaptic = Switch(*box, "imgHaptic", -150, [self] {
    if (self) self->OnClickHaptic();
  });
  RowLabel(*box, "txtGun", "Show Gun", -310);
  popup.imgGun = Switch(*box, "imgGun", -310, [self] {
    if (self) self->OnClickGun();
  });

  popup.backKeyButton = IconButton(*box, "Close", "icon_close", {400, 420}, {120, 120}, [self] {
    if (self) self->Close();
  });
}

const PanelTemplate registration{PanelShell<PopupSetting>(UI_PANEL::PopupSetting, UIPanel::ANIM_IN::FROM_SCALE,
                                                          UIPanel::ANIM_OUT::TO_SCALE, 0.3f, 0.25f, Content)};

}  // namespace
}  // namespace scenes::panels
