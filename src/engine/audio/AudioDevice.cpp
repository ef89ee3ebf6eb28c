#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/object/Log.h"
#include "engine/object/Time.h"

namespace engine {

bool NullAudioDevice::Open(const AudioDeviceConfig& config, std::string* error) {
  if (config.sampleRate != AudioClip::kSampleRate) {
    if (error) *error = "the null audio device runs at 48000 Hz only";
    return false;
  }
  open_ = true;
  return true;
}

void NullAudioDevice::EndFrame() {
  if (open_) Advance(Time::unscaledDeltaTime);
}

void NullAudioDevice::Advance(double seconds) {
  seconds_ += std::max(seconds, 0.0);
  const int64_t target = std::llround(seconds_ * AudioClip::kSampleRate);
  const int chunk = int(buffer_.size() / 2);
  while (framesDone_ < target) {
    const int n = int(std::min<int64_t>(chunk, target - framesDone_));
    Mixer::Instance().Mix(buffer_.data(), n);
    framesDone_ += n;
  }
}

std::unique_ptr<AudioDevice> MakeAudioDevice(bool headless, const AudioDeviceConfig& config) {
  if (!headless) {
    auto sdl = std::make_unique<SdlAudioDevice>();
    std::string error;
    if (sdl->Open(config, &error)) return sdl;
    log::Warning("[Audio] " + error + "; playing silently");
  }
  if (headless) AudioClip::SetLoadInline(true);
  auto null = std::make_unique<NullAudioDevice>();
  null->Open(AudioDeviceConfig{}, nullptr);
  return null;
}

bool SdlAudioDevice::Open(const AudioDeviceConfig& config, std::string* error) {
  Close();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("cannot start SDL audio: ") + SDL_GetError() + " (try --headless or set SDL_AUDIODRIVER)";
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = config.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = Uint16(std::clamp(config.bufferFrames, 64, 8192));
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to the hardware's format, so the mixer always runs at 48 kHz.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    if (error) *error = std::string("cannot open an audio output: ") + SDL_GetError() + " (try --headless)";
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::OnApplicationPause(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

void SdlAudioDevice::Callback(void*, Uint8* stream, int len) {
  Mixer::Instance().Mix(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2));
}

}  // namespace engine
