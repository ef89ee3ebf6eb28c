/*
 * Edits the player's settings in GameData directly: a handler changes the field, refreshes its
 * widget and saves. Three views share the panel, namely the settings rows, the controls page and
 * the calibration, and opening one hides the rows. The controls page waits for a press through
 * Input's capture, then stores and applies the new map. Calibration collects taps against the
 * click track in taps_, turns them into measured_ when the track ends, and writes the offset only
 * on request. Leaving a view or disabling the popup has to end the pending capture or the running
 * click.
 */
#include "screens/PopupSetting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/AudioAssistant.h"
#include "audio/Calibration.h"
#include "core/Database.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "core/LaneBindings.h"
#include "core/Lanes.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/input/Input.h"
#include "engine/input/InputTime.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "services/AnalyticManager.h"
#include "ui/GUIManager.h"

namespace {

// Null while there is no GameManager or it has no data yet; callers check before reading or
// writing.
GameData* Data() {
  GameManager* manager = GameManager::Instance();
  return manager && manager->Data ? manager->Data.get() : nullptr;
}

void ShowSwitch(engine::Image* image, const std::array<std::string, 2>& pictures, bool on) {
  if (image) image->SetSprite(pictures[on ? 1 : 0]);
}

void ShowLevel(engine::Image* fill, engine::Slider* slider, float level) {
  if (fill) fill->SetFillAmount(level);
  // Set without notifying, so that showing a saved level does not run the slider's handler and
  // save it again.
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

// Also run when the calibration view closes, which is how a newly saved offset reaches its row.
void PopupSetting::Init() {
  const GameData* data = Data();
  if (!data) return;
  ShowLevel(imgSliderMusic.get(), sliderMusic.get(), data->Music);
  ShowLevel(imgSliderSound.get(), sliderSound.get(), data->Sound);
  ShowSwitch(imgHaptic.get(), sprHaptic, data->Haptic);
  ShowSwitch(imgGun.get(), sprGun, data->ShowGun);
  ShowScroll(data->ScrollSpeed);
  ShowSwitch(imgEarlyLate.get(), sprHaptic, data->EarlyLatePerfect);
  ShowSwitch(imgHitSound.get(), sprHaptic, data->HitSound);
  if (engine::Object* o = groupSettings.get()) o->SetActive(true);
  if (engine::Object* o = groupControls.get()) o->SetActive(false);
  if (engine::Text* t = txtOffset.get()) t->text = OffsetText(data->Offset);
}

std::string PopupSetting::OffsetText(int offsetMs) {
  char text[32];
  // The sign is always printed: 12 gives "+12 ms", -8 gives "-8 ms" and 0 gives "+0 ms".
  std::snprintf(text, sizeof text, "%+d ms", offsetMs);
  return text;
}

void PopupSetting::OnUpdateMusic() {
  GameData* data = Data();
  const engine::Slider* slider = sliderMusic.get();
  if (!data || !slider) return;
  if (engine::Image* fill = imgSliderMusic.get()) fill->SetFillAmount(slider->value());
  // The field is written before the event goes out, because the event names only which setting
  // changed and not its level.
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
  // Sent after the flip, so the property reports the new choice.
  AnalyticManager::SetFirebaseUserProperties(AnalyticManager::PROPERTY_USE_GUN,
                                            data->ShowGun ? AnalyticManager::VALUE_TRUE : AnalyticManager::VALUE_FALSE);
  ShowSwitch(imgGun.get(), sprGun, data->ShowGun);
  Database::SaveData();
}

// ---- scroll speed, EARLY / LATE, hit sound ----

float PopupSetting::SnapScroll(float value) {
  // NaN and infinity would pass through the rounding, so they fall back to normal speed.
  if (!std::isfinite(value)) return 1.0f;
  // Rounds to the nearest step, then clamps: 1.26 is 12.6 steps, goes to 13 and gives 1.3; 3.4
  // ends at 3.0.
  const float snapped = std::round(value / kScrollStep) * kScrollStep;
  return std::clamp(snapped, kScrollMin, kScrollMax);
}

std::string PopupSetting::ScrollText(float speed) {
  char text[32];
  std::snprintf(text, sizeof text, "Scroll speed %.1fx", double(speed));
  return text;
}

void PopupSetting::ShowScroll(float speed) {
  if (engine::Slider* slider = sliderScroll.get()) slider->SetValueWithoutNotify(speed);
  // Maps the range onto a fill of 0 to 1: speed 1.0 gives 0.5 / 2.5 = 0.2.
  if (engine::Image* fill = imgSliderScroll.get()) fill->SetFillAmount((speed - kScrollMin) / (kScrollMax - kScrollMin));
  if (engine::Text* t = txtScrollSpeed.get()) t->text = ScrollText(speed);
}

void PopupSetting::OnUpdateScroll() {
  GameData* data = Data();
  const engine::Slider* slider = sliderScroll.get();
  if (!data || !slider) return;
  const float speed = SnapScroll(slider->value());
  // Shown even when the speed is unchanged, because the slider may rest between two steps and has
  // to jump back to the grid.
  ShowScroll(speed);
  // A drag that stays within one step writes nothing to disk.
  if (speed == data->ScrollSpeed) return;
  data->ScrollSpeed = speed;
  Database::SaveData();
}

void PopupSetting::OnClickScrollStep(int direction) {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  GameData* data = Data();
  if (!data) return;
  // The sum is snapped again, so repeated steps gather no rounding error and stop at the limits:
  // one step up from 3.0 stays 3.0.
  data->ScrollSpeed = SnapScroll(data->ScrollSpeed + float(direction) * kScrollStep);
  ShowScroll(data->ScrollSpeed);
  Database::SaveData();
}

void PopupSetting::OnClickEarlyLate() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  GameData* data = Data();
  if (!data) return;
  data->EarlyLatePerfect = !data->EarlyLatePerfect;
  ShowSwitch(imgEarlyLate.get(), sprHaptic, data->EarlyLatePerfect);
  Database::SaveData();
}

void PopupSetting::OnClickHitSound() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  GameData* data = Data();
  if (!data) return;
  data->HitSound = !data->HitSound;
  ShowSwitch(imgHitSound.get(), sprHaptic, data->HitSound);
  Database::SaveData();
}

// ---- the controls page ----

namespace {

// Without data this is a default-constructed map, the same one that resetting the bindings stores.
engine::LaneKeyMap CurrentMap() {
  const GameData* data = Data();
  return data ? LaneBindings::FromData(*data) : engine::LaneKeyMap{};
}

}  // namespace

void PopupSetting::OnClickControls() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  if (engine::Object* o = groupSettings.get()) o->SetActive(false);
  if (engine::Object* o = groupControls.get()) o->SetActive(true);
  if (engine::Text* t = txtTitle.get()) t->text = "Controls";
  ShowBindings();
  SetMessage("Tap a key or pad button, then press the new one.");
}

// An open inner view takes the Back key and returns to the settings rows; only from the rows does
// it go on to the base panel.
bool PopupSetting::OnBackKey() {
  if (engine::Object* view = groupControls.get(); view && view->activeSelf()) {
    OnClickControlsBack();
    return true;
  }
  if (engine::Object* view = groupCalibration.get(); view && view->activeSelf()) {
    OnClickCloseCalibration();
    return true;
  }
  return UIPanel::OnBackKey();
}

void PopupSetting::OnClickControlsBack() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  // A capture still waiting would otherwise bind the next press after the page is gone.
  if (engine::Input* input = engine::Input::Current()) input->CancelCapture();
  if (engine::Object* o = groupControls.get()) o->SetActive(false);
  if (engine::Object* o = groupSettings.get()) o->SetActive(true);
  if (engine::Text* t = txtTitle.get()) t->text = "Settings";
}

float PopupSetting::CaptionSize(const std::string& caption, float width, float largest) {
  // DejaVu Sans Bold averages about 0.62 of its size a letter; a long key name ("Backspace") gets smaller.
  size_t letters = 0;
  // Counts characters and not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
  // skipped, so an accented letter counts once.
  for (unsigned char c : caption) letters += (c & 0xC0) != 0x80;
  // An empty caption would divide by zero below.
  if (letters == 0) return largest;
  // The text may fill 88% of the width. At width 150, "Backspace" has 9 letters and gives 132 /
  // 5.58, about 23.7; a single letter would give far more and is held to `largest`.
  return std::min(largest, 0.88f * width / (0.62f * float(letters)));
}

void PopupSetting::ShowBindings() {
  const engine::LaneKeyMap map = CurrentMap();
  auto show = [](engine::Text* t, const std::string& caption) {
    if (!t) return;
    t->text = caption;
    // The button around the caption sets the width; kBindingWidth stands in when the text has no
    // parent or the parent has no rectangle.
    const auto* rect = t->object().parent() ? t->object().parent()->GetComponent<engine::RectTransform>() : nullptr;
    t->style.size = CaptionSize(caption, rect ? rect->sizeDelta.x : kBindingWidth, kBindingTextSize);
  };
  for (size_t i = 0; i < lsKeyText.size(); ++i) {
    // Two captions a lane: i = 5 is lane 2, second binding.
    show(lsKeyText[i].get(), engine::LaneKeyMap::KeyLabel(map.keys[i / 2][i % 2]));
    show(lsPadText[i].get(), engine::LaneKeyMap::ButtonLabel(map.buttons[i / 2][i % 2]));
  }
}

void PopupSetting::SetMessage(const std::string& text) {
  if (engine::Text* t = txtControlsMessage.get()) t->text = text;
}

// The last step of a changed binding. The new map must already be stored in GameData, since the
// save and the redrawn captions both read it from there.
void PopupSetting::Bound(const std::string& what) {
  Database::SaveData();
  LaneBindings::Apply();
  ShowBindings();
  SetMessage(what);
}

void PopupSetting::OnClickBindKey(int slot) {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  engine::Input* input = engine::Input::Current();
  if (!input || slot < 0 || slot >= 8) return;
  const int lane = slot / 2;
  SetMessage("Press a key for " + std::string(lanes::At(lane).name) + " (Escape cancels)");
  // The press arrives later, when the popup may be gone; the handle then gives null, where a
  // captured `this` would dangle.
  engine::Handle<PopupSetting> self(this);
  input->CaptureNextPress([self, slot, lane](SDL_Keycode key, int) {
    PopupSetting* popup = self.get();
    if (!popup) return;
    // A pad press comes without a key code, so it is turned down here instead of being bound as a
    // key.
    if (key == SDLK_UNKNOWN) {
      popup->SetMessage("That was a pad button: press a key.");
      return;
    }
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
      popup->SetMessage("Nothing changed.");
      return;
    }
    GameData* data = Data();
    if (!data) return;
    engine::LaneKeyMap map = LaneBindings::FromData(*data);
    // BindKey works on a local copy and returns a message when it refuses; leaving here keeps the
    // saved map as it was.
    if (auto refused = map.BindKey(lane, slot % 2, key)) {
      popup->SetMessage(*refused);
      return;
    }
    LaneBindings::Store(*data, map);
    popup->Bound(std::string(lanes::At(lane).name) + " plays on " + engine::LaneKeyMap::KeyLabel(key) + ".");
  });
}

void PopupSetting::OnClickBindButton(int slot) {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  engine::Input* input = engine::Input::Current();
  if (!input || slot < 0 || slot >= 8) return;
  const int lane = slot / 2;
  SetMessage("Press a pad button for " + std::string(lanes::At(lane).name) + " (Escape cancels)");
  engine::Handle<PopupSetting> self(this);
  input->CaptureNextPress([self, slot, lane](SDL_Keycode key, int button) {
    PopupSetting* popup = self.get();
    if (!popup) return;
    // A negative button means that a key was pressed. None can be bound here, but Escape and the
    // system Back key count as cancelling and get their own message.
    if (button < 0) {
      popup->SetMessage(key == SDLK_ESCAPE || key == SDLK_AC_BACK ? "Nothing changed." : "That was a key: press a pad button.");
      return;
    }
    GameData* data = Data();
    if (!data) return;
    engine::LaneKeyMap map = LaneBindings::FromData(*data);
    if (auto refused = map.BindButton(lane, slot % 2, button)) {
      popup->SetMessage(*refused);
      return;
    }
    LaneBindings::Store(*data, map);
    popup->Bound(std::string(lanes::At(lane).name) + " plays on " + engine::LaneKeyMap::ButtonLabel(button) + ".");
  });
}

void PopupSetting::OnClickResetBindings() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  // Dropped first, so that a press still awaited cannot change the defaults just restored.
  if (engine::Input* input = engine::Input::Current()) input->CancelCapture();
  GameData* data = Data();
  if (!data) return;
  LaneBindings::Store(*data, engine::LaneKeyMap{});
  Bound("Keys and buttons are back to the defaults.");
}

// [Calibration]

void PopupSetting::OnClickCalibrate() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  if (engine::Object* g = groupSettings.get()) g->SetActive(false);
  if (engine::Object* g = groupCalibration.get()) g->SetActive(true);
  // Results of an earlier run are dropped, and Save stays disabled until FinishCalibration has a
  // new offset.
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
    // At least half volume, so the click can be heard even with the sound level at 0; a level of
    // 0.8 stays 0.8.
    source->SetVolume(data ? std::max(data->Sound, 0.5f) : 1.f);
    source->SetClip(audio::CalibrationBeat());
    source->Play();
  }
}

void PopupSetting::OnTapCalibration() {
  engine::AudioSource* source = beatSource.get();
  if (!calibrating_ || !source) return;
  const engine::AudioSource::Heard heard = source->heard();
  // While the track is not moving its position says nothing about the beat, so the tap is dropped.
  if (!heard.advancing) return;
  // Where the click track was in the player's ears when the finger came down.
  const double at = heard.seconds - (engine::Time::Current().unscaledTime - engine::InputTime::Current());
  // A tap more than half a beat before the first click belongs to no beat and would distort the
  // result.
  if (at < audio::kCalibrationFirstBeatSeconds - audio::kCalibrationBeatSeconds / 2) return;
  taps_.push_back(at);
  if (engine::Text* t = txtTaps.get()) t->text = "Taps: " + std::to_string(taps_.size());
}

void PopupSetting::Update() {
  if (!calibrating_) return;
  engine::AudioSource* source = beatSource.get();
  // The track has played out, or there is no source at all. FinishCalibration clears calibrating_,
  // so this happens once a run.
  if (!source || !source->isPlaying()) {
    FinishCalibration();
    return;
  }
  const double pos = source->heard().seconds - audio::kCalibrationFirstBeatSeconds;
  // Seconds since the last click, taken from the heard position so that the flash keeps to the
  // sound. Before the first click a full second is assumed, which leaves almost no glow.
  const double since = pos < 0 ? 1.0 : std::fmod(pos, audio::kCalibrationBeatSeconds);
  if (engine::Image* beat = imgBeat.get()) {
    // Fades from 1 on the click to about 0.5 after 0.1 s; opacity falls from 1 towards 0.25 and
    // scale from 1.15 towards 0.8.
    const float glow = float(std::exp(-since * 7.0));
    beat->color.a = 0.25f + 0.75f * glow;
    beat->object().transform.localScale = {0.8f + 0.35f * glow, 0.8f + 0.35f * glow, 1};
  }
}

void PopupSetting::FinishCalibration() {
  StopCalibration();
  // Empty when the taps do not suffice; the text then asks for another try and Save stays
  // disabled.
  measured_ = audio::CalibrationOffsetMs(taps_);
  if (engine::Text* t = txtCalibration.get()) {
    t->text = measured_ ? "Offset: " + OffsetText(*measured_) : "Too few taps: try again";
  }
  if (engine::Button* b = btnSaveOffset.get()) b->interactable = measured_.has_value();
}

void PopupSetting::StopCalibration() {
  // Called at the end of the track, on closing the view and on disabling the popup. The flag lets
  // only the first call through, so the menu music restarts only if calibration paused it.
  if (!calibrating_) return;
  calibrating_ = false;
  if (engine::AudioSource* source = beatSource.get()) source->Stop();
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->PlayAgain();
}

void PopupSetting::OnClickSaveOffset() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  GameData* data = Data();
  // Without a measured offset there is nothing to save, and the old one is kept.
  if (!data || !measured_) return;
  data->Offset = *measured_;
  Database::SaveData();
  OnClickCloseCalibration();
}

void PopupSetting::OnClickCloseCalibration() {
  // Leaving halfway ends the click and brings the music back; the taps made so far are not
  // evaluated.
  StopCalibration();
  if (engine::Object* g = groupCalibration.get()) g->SetActive(false);
  if (engine::Object* g = groupSettings.get()) g->SetActive(true);
  if (engine::Text* t = txtTitle.get()) t->text = "Settings";
  Init();
}

void PopupSetting::OnDisable() {
  // The popup can be closed in the middle of a calibration, and the click must not play on without
  // it.
  StopCalibration();
  // A popup closed while waiting for a press must not take the next key pressed in the game.
  if (engine::Input* input = engine::Input::Current()) input->CancelCapture();
  UIPanel::OnDisable();
}
