#include "screens/PopupSetting.h"

#include <cmath>
#include <cstdio>

#include "audio/AudioAssistant.h"
#include "audio/Calibration.h"
#include "core/Database.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "engine/canvas/Image.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/input/InputTime.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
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
  if (engine::Text* t = txtOffset.get()) t->text = OffsetText(data->Offset);
}

std::string PopupSetting::OffsetText(int offsetMs) {
  char text[32];
  std::snprintf(text, sizeof text, "%+d ms", offsetMs);
  return text;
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

// [Calibration]

void PopupSetting::OnClickCalibrate() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  if (engine::Object* g = groupSettings.get()) g->SetActive(false);
  if (engine::Object* g = groupCalibration.get()) g->SetActive(true);
  taps_.clear();
  measured_.reset();
  calibrating_ = true;
  if (engine::Text* t = txtTitle.get()) t->text = "Calibrate";
  if (engine::Text* t = txtCalibration.get()) t->text = "Tap along to the beat";
  if (engine::Text* t = txtTaps.get()) t->text = "Taps: 0";
  if (engine::Button* b = btnSaveOffset.get()) b->interactable = false;
  // The menu music would hide the click.
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->Pause();
  if (engine::AudioSource* source = beatSource.get()) {
    const GameData* data = Data();
    source->SetVolume(data ? std::max(data->Sound, 0.5f) : 1.f);
    source->SetClip(audio::CalibrationBeat());
    source->Play();
  }
}

void PopupSetting::OnTapCalibration() {
  engine::AudioSource* source = beatSource.get();
  if (!calibrating_ || !source) return;
  const engine::AudioSource::Heard heard = source->heard();
  if (!heard.advancing) return;
  // Where the click track was in the player's ears when the finger came down.
  const double at = heard.seconds - (engine::Time::unscaledTime - engine::InputTime::Current());
  if (at < audio::kCalibrationFirstBeatSeconds - audio::kCalibrationBeatSeconds / 2) return;
  taps_.push_back(at);
  if (engine::Text* t = txtTaps.get()) t->text = "Taps: " + std::to_string(taps_.size());
}

void PopupSetting::Update() {
  if (!calibrating_) return;
  engine::AudioSource* source = beatSource.get();
  if (!source || !source->isPlaying()) {
    FinishCalibration();
    return;
  }
  const double pos = source->heard().seconds - audio::kCalibrationFirstBeatSeconds;
  const double since = pos < 0 ? 1.0 : std::fmod(pos, audio::kCalibrationBeatSeconds);
  if (engine::Image* beat = imgBeat.get()) {
    const float glow = float(std::exp(-since * 7.0));
    beat->color.a = 0.25f + 0.75f * glow;
    beat->object().transform.localScale = {0.8f + 0.35f * glow, 0.8f + 0.35f * glow, 1};
  }
}

void PopupSetting::FinishCalibration() {
  StopCalibration();
  measured_ = audio::CalibrationOffsetMs(taps_);
  if (engine::Text* t = txtCalibration.get()) {
    t->text = measured_ ? "Offset: " + OffsetText(*measured_) : "Too few taps: try again";
  }
  if (engine::Button* b = btnSaveOffset.get()) b->interactable = measured_.has_value();
}

void PopupSetting::StopCalibration() {
  if (!calibrating_) return;
  calibrating_ = false;
  if (engine::AudioSource* source = beatSource.get()) source->Stop();
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->PlayAgain();
}

void PopupSetting::OnClickSaveOffset() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  GameData* data = Data();
  if (!data || !measured_) return;
  data->Offset = *measured_;
  Database::SaveData();
  OnClickCloseCalibration();
}

void PopupSetting::OnClickCloseCalibration() {
  StopCalibration();
  if (engine::Object* g = groupCalibration.get()) g->SetActive(false);
  if (engine::Object* g = groupSettings.get()) g->SetActive(true);
  if (engine::Text* t = txtTitle.get()) t->text = "Settings";
  Init();
}

void PopupSetting::OnDisable() {
  StopCalibration();
  UIPanel::OnDisable();
}
