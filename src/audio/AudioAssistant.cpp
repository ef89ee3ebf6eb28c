#include "audio/AudioAssistant.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundEffects.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "core/Yielders.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/object/Time.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/input/InputTime.h"
#include "engine/object/Object.h"

namespace {

// Shared by every assistant and every caller for the run; it lives in the run context, so a new run starts
// it afresh.
struct SharedState {
  SharedState() { mixBuffer.reserve(32); }
  engine::Handle<AudioAssistant> instance;
  std::vector<TYPE_SOUND> mixBuffer;
  bool isUseSfx1 = false;
};

SharedState& Shared() { return engine::Engine::Current().ctx().ensure<SharedState>(); }

// The run's state when there is a run, for the readers that may be asked between runs.
const SharedState* SharedIfRunning() {
  engine::Engine* e = engine::Engine::TryCurrent();
  return e ? &e->ctx().ensure<SharedState>() : nullptr;
}

}  // namespace

AudioAssistant* AudioAssistant::instance() {
  const SharedState* shared = SharedIfRunning();
  return shared ? shared->instance.get() : nullptr;
}
const std::vector<TYPE_SOUND>& AudioAssistant::mixBuffer() {
  static const std::vector<TYPE_SOUND> none;
  const SharedState* shared = SharedIfRunning();
  return shared ? shared->mixBuffer : none;
}
bool AudioAssistant::isUseSfx1() {
  const SharedState* shared = SharedIfRunning();
  return shared && shared->isUseSfx1;
}

float AudioAssistant::MusicLevel() {
  GameManager* manager = GameManager::Instance();
  return manager && manager->Data ? manager->Data->Music : 1.f;
}

float AudioAssistant::SoundLevel() {
  GameManager* manager = GameManager::Instance();
  return manager && manager->Data ? manager->Data->Sound : 1.f;
}

void AudioAssistant::OnEnable() {
  SharedState& shared = Shared();
  if (shared.instance && shared.instance.get() != this) {
    // The first assistant stays live; this one plays nothing.
    engine::Destroy(&object());
    return;
  }
  shared.instance = engine::Handle<AudioAssistant>(this);
  // Like every manager it outlives the splash scene.
  engine::DontDestroyOnLoad(&object());
  std::vector<engine::AudioSource*> sources;
  for (const auto& c : object().components())
    if (auto* s = dynamic_cast<engine::AudioSource*>(c.get()); s && !s->isDestroyed()) sources.push_back(s);
  if (sources.size() < 5) {
    engine::log::Error("[AudioAssistant] object '" + object().Path() + "' has " + std::to_string(sources.size()) +
                       " audio sources; it needs five (bgMusic, songMusic, voiceMusic, sfx, sfx2). Add the missing ones.");
  }
  auto take = [&](size_t i) { return engine::Handle<engine::AudioSource>(i < sources.size() ? sources[i] : nullptr); };
  bgMusic = take(0);
  songMusic = take(1);
  voiceMusic = take(2);
  sfx = take(3);
  sfx2 = take(4);
  StartRoutine(MixBufferRoutine());
  if (EventGlobalManager* events = EventGlobalManager::Instance()) {
    events->OnUpdateSoundMusic.AddListener(this, &AudioAssistant::OnUpdateSoundMusic);
    relayOwner_ = engine::Handle<EventGlobalManager>(events);
  }
}

void AudioAssistant::OnDisable() {
  // The object going inactive stopped every routine of ours.
  pendingStart_ = 0;
  crossFade_ = 0;
}

void AudioAssistant::OnDestroy() {
  if (EventGlobalManager* events = relayOwner_.get()) events->OnUpdateSoundMusic.RemoveListener(this, &AudioAssistant::OnUpdateSoundMusic);
  SharedState& shared = Shared();
  if (shared.instance.get() == this) shared.instance.Reset();
}

// [Song of a game]

void AudioAssistant::CancelPendingStart() {
  if (pendingStart_ != 0) StopRoutine(pendingStart_);
  pendingStart_ = 0;
}

void AudioAssistant::PrepareGame(Clip clipSong) {
  CancelPendingStart();
  if (songMusic) songMusic->SetClip(clipSong);
  if (voiceMusic) voiceMusic->SetClip(nullptr);
  if (clipSong) clipSong->LoadAudioData();
  gamePrepared_ = clipSong != nullptr;
  if (bgMusic) bgMusic->Stop();
}

bool AudioAssistant::StartGameAt(double heardFrame, double secondsAfter) {
  gamePrepared_ = false;
  Clip clip = songMusic ? songMusic->clip() : nullptr;
  if (!clip) return true;  // nothing to play: the chart runs on game time
  if (!clip->LoadAudioData()) {
    gamePrepared_ = true;
    return false;
  }
  const double rate = engine::AudioClip::kSampleRate;
  const int64_t frame = std::llround(heardFrame + std::max(secondsAfter, 0.0) * rate);
  // Late (its data came after its time): it starts now, as far into the song as the chart is.
  songMusic->SetTime(std::max(0.0, -secondsAfter));
  songMusic->PlayScheduled(frame);
  if (voiceMusic && voiceMusic->clip()) {
    voiceMusic->SetTime(std::max(0.0, -secondsAfter));
    voiceMusic->PlayScheduled(frame);
  }
  return true;
}

void AudioAssistant::ResumeGameAt(double heardFrame) {
  const int64_t frame = std::llround(heardFrame);
  for (auto* s : {songMusic.get(), voiceMusic.get()})
    if (s && s->isPaused()) s->PlayScheduled(frame);
}

double AudioAssistant::HeardFrameAt(double realTime) {
  const double rate = engine::AudioClip::kSampleRate;
  const double now = engine::AudioDevice::Current() ? engine::AudioDevice::Current()->HeardFrame()
                                                    : double(engine::Mixer::Instance().framesMixed());
  return now - (engine::Time::Current().unscaledTime - realTime) * rate;
}

void AudioAssistant::PlayGame(Clip clipSong, float delay) {
  gamePrepared_ = false;
  if (songMusic) songMusic->SetClip(std::move(clipSong));
  if (voiceMusic) voiceMusic->SetClip(nullptr);
  // A pre-roll still waiting for the previous song would start this one early.
  CancelPendingStart();
  pendingStart_ = StartRoutine(PlayGameDelay(delay));
  if (bgMusic) bgMusic->Stop();
}

engine::Routine AudioAssistant::PlayGameDelay(float delay) {
  if (songMusic) {
    for (Clip clip = songMusic->clip(); clip && !clip->LoadAudioData(); clip = songMusic->clip()) co_await engine::EndOfFrame();
  }
  if (voiceMusic) {
    for (Clip clip = voiceMusic->clip(); clip && !clip->LoadAudioData(); clip = voiceMusic->clip()) co_await engine::EndOfFrame();
  }
  co_await Yielders::Get(delay);
  pendingStart_ = 0;
  if (songMusic) songMusic->Play();
  if (voiceMusic) voiceMusic->Play();
}

void AudioAssistant::PauseGame() {
  if (songMusic) songMusic->Pause();
  if (voiceMusic) voiceMusic->Pause();
}

void AudioAssistant::ResumeGame() {
  // During the pre-roll nothing is paused yet: starting now would put the song ahead of the chart.
  if (pendingStart_ != 0) return;
  // Only a paused song goes on. One stopped meanwhile (a replay, the menu, its own end) would start from its
  // beginning, playing the last game's song through a new game's countdown.
  if (songMusic) songMusic->UnPause();
  if (voiceMusic) voiceMusic->UnPause();
}

void AudioAssistant::StopGame() {
  CancelPendingStart();
  gamePrepared_ = false;
  if (songMusic) songMusic->Stop();
  if (voiceMusic) voiceMusic->Stop();
}

float AudioAssistant::GetTimeEnd() const {
  if (!songMusic) return 0.f;
  Clip clip = songMusic->clip();
  if (!clip) return 0.f;
  return float(clip->length() - songMusic->time());
}

void AudioAssistant::PlaySong(Clip clip, float delay) {
  if (!songMusic) return;
  songMusic->SetClip(std::move(clip));
  CancelPendingStart();
  if (delay == 0.f) songMusic->Play();
  else pendingStart_ = StartRoutine(PlaySongDelay(delay));
  if (bgMusic) bgMusic->Stop();
}

engine::Routine AudioAssistant::PlaySongDelay(float delay) {
  for (Clip clip = songMusic ? songMusic->clip() : nullptr; clip && !clip->LoadAudioData(); clip = songMusic ? songMusic->clip() : nullptr)
    co_await engine::NextFrame();
  co_await Yielders::Get(delay);
  pendingStart_ = 0;
  if (songMusic) songMusic->Play();
}

void AudioAssistant::PlayVoice(Clip clip, float delay) {
  if (!voiceMusic) return;
  voiceMusic->SetClip(std::move(clip));
  if (delay == 0.f) voiceMusic->Play();
  else StartRoutine(PlayVoiceDelay(delay));
}

engine::Routine AudioAssistant::PlayVoiceDelay(float delay) {
  // The voice goes with the song, so it waits for the song's data.
  for (Clip clip = songMusic ? songMusic->clip() : nullptr; clip && !clip->LoadAudioData(); clip = songMusic ? songMusic->clip() : nullptr)
    co_await engine::NextFrame();
  co_await Yielders::Get(delay);
  if (voiceMusic) voiceMusic->Play();
}

// [Menu music]

void AudioAssistant::PlayBackgroundMusic() {
  if (!bgMusic) return;
  if (Clip clip = bgMusic->clip(); clip && clip->loadState() == engine::AudioClip::LoadState::Unloaded) {
    StartRoutine(LoadAfterFrame(std::move(clip)));
  }
  if (!bgMusic->isPlaying()) bgMusic->Play();
}

engine::Routine AudioAssistant::LoadAfterFrame(Clip clip) {
  // On the next frame: this one (the first of the menu, say) is drawn and shown without waiting for it.
  co_await engine::NextFrame();
  clip->LoadAudioData();
}

void AudioAssistant::StopBackgroundMusic() {
  if (bgMusic) bgMusic->Stop();
}

void AudioAssistant::Pause() {
  if (bgMusic) bgMusic->Pause();
}

void AudioAssistant::PlayAgain() {
  if (bgMusic) bgMusic->UnPause();
}

void AudioAssistant::FadeOutMusic() {
  if (bgMusic) bgMusic->SetVolume(0.1f);
}

void AudioAssistant::FadeInMusic() {
  if (bgMusic) bgMusic->SetVolume(MusicLevel());
}

void AudioAssistant::PlayMusic(const std::string& trackName, float delay, float delayStartFadeOut) {
  if (trackName.empty()) return;
  currentTrack = trackName;
  std::vector<const MusicTrack*> named;
  for (const MusicTrack& t : tracks)
    if (t.name == trackName) named.push_back(&t);
  if (named.empty()) return;
  const int index = std::uniform_int_distribution<int>(0, int(named.size()) - 1)(random_);
  Clip to = named[size_t(index)]->track;
  AudioAssistant* live = instance();
  if (!live || !to) return;
  // Two fades at once would fight over the volume; the newer one wins.
  if (live->crossFade_ != 0) live->StopRoutine(live->crossFade_);
  live->crossFade_ = live->StartRoutine(live->CrossFade(std::move(to), delay, delayStartFadeOut));
}

engine::Routine AudioAssistant::CrossFade(Clip to, float delay, float delayStartFadeOut) {
  // The ramp volume is c × music level with c in seconds, stepped a fixed 0.02 a frame; counting steps keeps
  // each ramp at exactly ceil(delay / 0.02) frames however the float steps round.
  const double step = timeUnScaleDentaTime;
  if (bgMusic && bgMusic->clip()) {
    for (int k = 0;; ++k) {
      const double c = double(delay) - k * step;
      if (c <= 1e-6) break;
      bgMusic->SetVolume(float(c) * MusicLevel());
      co_await engine::NextFrame();
    }
  }
  if (bgMusic) bgMusic->SetClip(to);
  co_await Yielders::Get(delayStartFadeOut);
  if (bgMusic && !bgMusic->isPlaying()) bgMusic->Play();
  for (int k = 0;; ++k) {
    const double c = k * step;
    if (c >= double(delay) - 1e-6) break;
    if (bgMusic) bgMusic->SetVolume(float(c) * MusicLevel());
    co_await engine::NextFrame();
  }
  if (bgMusic) bgMusic->SetVolume(MusicLevel());
  crossFade_ = 0;
}

// [Sound effects]

void AudioAssistant::Shot(TYPE_SOUND typeSound) {
  if (typeSound == TYPE_SOUND::NONE) return;
  SharedState& shared = Shared();
  std::vector<TYPE_SOUND>& buffer = shared.mixBuffer;
  if (std::find(buffer.begin(), buffer.end(), typeSound) != buffer.end()) return;
  buffer.push_back(typeSound);
  AudioAssistant* live = shared.instance.get();
  if (!live || !live->sfx || !live->audioLibrary || !live->audioLibrary->GetAudio(typeSound)) return;
  engine::AudioSource* source;
  if (shared.isUseSfx1) {
    shared.isUseSfx1 = false;
    source = live->sfx.get();
  } else {
    shared.isUseSfx1 = true;
    source = live->sfx2.get();
  }
  if (source) source->PlayOneShot(live->audioLibrary->GetAudio(typeSound), 1.f);
}

void AudioAssistant::HitSound(int64_t mixerFrame) {
  AudioAssistant* live = Shared().instance.get();
  if (!live || !live->sfx) return;
  if (!live->hitClick_) live->hitClick_ = audio::MakeHitClick();
  live->sfx->PlayOneShotAt(live->hitClick_, 1.f, mixerFrame);
}

int64_t AudioAssistant::PressOutputFrame() {
  // The output frame heard at the press, plus the output's own delay: the frames a buffer queues before it
  // is heard. A real output has mixed that far ahead already; the headless one mixes as the frame's time
  // passes, so a press inside a frame lands on its own sample there.
  double lead = 0;
  if (const auto* sdl = dynamic_cast<const engine::SdlAudioDevice*>(engine::AudioDevice::Current())) {
    lead = double(sdl->bufferFrames() + sdl->latencyFrames());
  }
  return int64_t(std::llround(HeardFrameAt(engine::InputTime::Current()) + lead));
}

engine::Routine AudioAssistant::MixBufferRoutine() {
  // A fixed step per frame, not the frame's time: the buffer empties every third frame at any frame rate.
  float t = 0;
  for (;;) {
    if (t >= mixBufferClearDelay) {
      Shared().mixBuffer.clear();
      t = 0;
    }
    t += timeUnScaleDentaTime;
    co_await engine::NextFrame();
  }
}

// [Settings]

void AudioAssistant::OnUpdateSoundMusic(Setting typ) {
  if (typ == Setting::MUSIC) {
    const float level = MusicLevel();
    for (auto* s : {bgMusic.get(), songMusic.get(), voiceMusic.get()})
      if (s) s->SetVolume(level);
  } else if (typ == Setting::SOUND) {
    const float level = SoundLevel();
    for (auto* s : {sfx.get(), sfx2.get()})
      if (s) s->SetVolume(level);
  }
}
