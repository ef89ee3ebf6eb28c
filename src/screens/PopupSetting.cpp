#include "screens/PopupSetting.h"

#include "audio/AudioAssistant.h"
#include "core/Database.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Slider.h"
#include "services/AnalyticManager.h"
#include "ui/GUIManager.h"

namespace {

GameData* Data() {
  GameManager* manager = GameManager::Instance();
  return manager && manager->Data ? manager->Data.get() : nullptr;
}

void ShowSwitch(engine::Image* image, const std::array<std::string, 2>& pictures, bool on) {
  if (image) image->SetSprite(pictures[on ? 1 : 0]);
}

void ShowLevel(engine::Image* fill, engine::Slider* slider, float level) {
  if (fill) fill->SetFillAmount(level);
  if (slider) slider->SetValueWithoutNotify(level);
}

}  // namespace

PopupSetting* PopupSetting::Show() {
  GUIManager* gui = GUIManager::Instance();
  PopupSetting* popup = gui ? gui->NewPanel<PopupSetting>(UI_PANEL::PopupSetting) : nullptr;
  if (!popup) return nullptr;
  popup->OnAppear();
  return popup;
}

void PopupSetting::OnAppear() {
  UIPanel::OnAppear(0.0f);
  Init();
}

void PopupSetting::Init() {
  const GameData* data = Data();
  if (!data) return;
  ShowLevel(imgSliderMusic.get(), sliderMusic.get(), data->Music);
  ShowLevel(imgSliderSound.get(), sliderSound.get(), data->Sound);
  ShowSwitch(imgHaptic.get(), sprHaptic, data->Haptic);
  ShowSwitch(imgGun.get(), sprGun, data->ShowGun);
}

void PopupSetting::OnUpdateMusic() {
  GameData* data = Data();
  const engine::Slider* slider = sliderMusic.get();
  if (!data || !slider) return;
  if (engine::Image* fill = imgSliderMusic.get()) fill->SetFillAmount(slider->value());
  data->Music = slider->value();
  Database::SaveData();
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnUpdateSoundMusic.Dispatch(Setting::MUSIC);
}

void PopupSetting::OnUpdateSound() {
  GameData* data = Data();
  const engine::Slider* slider = sliderSound.get();
  if (!data || !slider) return;
  if (engine::Image* fill = imgSliderSound.get()) fill->SetFillAmount(slider->value());
  data->Sound = slider->value();
  Database::SaveData();
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnUpdateSoundMusic.Dispatch(Setting::SOUND);
}

void PopupSetting::OnClickHaptic() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  GameData* data = Data();
  if (!data) return;
  data->Haptic = !data->Haptic;
  ShowSwitch(imgHaptic.get(), sprHaptic, data->Haptic);
  Database::SaveData();
}

void PopupSetting::OnClickGun() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  GameData* data = Data();
  if (!data) return;
  data->ShowGun = !data->ShowGun;
  AnalyticManager::SetFirebaseUserProperties(AnalyticManager::PROPERTY_USE_GUN,
                                            data->ShowGun ? AnalyticManager::VALUE_TRUE : AnalyticManager::VALUE_FALSE);
  ShowSwitch(imgGun.get(), sprGun, data->ShowGun);
  Database::SaveData();
}
