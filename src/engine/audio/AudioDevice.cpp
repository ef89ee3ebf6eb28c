/*
 * Drives the mixer and reports which mixed frame the listener is hearing now. SdlAudioDevice mixes
 * on SDL's audio callback and stamps each buffer with a clock time, from which HeardFrame
 * interpolates; the stamp is shared between threads under stampLock_. NullAudioDevice has no
 * output and mixes as much as game time has advanced at each EndFrame. MakeAudioDevice chooses
 * between them.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/object/Log.h"
#include "engine/object/Time.h"

namespace engine {
namespace {

AudioDevice* gCurrent = nullptr;

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

AudioDevice::AudioDevice() : previous_(gCurrent) { gCurrent = this; }

AudioDevice::~AudioDevice() {
  // Devices can nest: the newest is current, and destroying it brings back the one it replaced.
  if (gCurrent == this) gCurrent = previous_;
}

AudioDevice* AudioDevice::Current() { return gCurrent; }

bool NullAudioDevice::Open(const AudioDeviceConfig& config, std::string* error) {
  if (config.sampleRate != AudioClip::kSampleRate) {
    if (error) *error = "the null audio device runs at 48000 Hz only";
    return false;
  }
  open_ = true;
  return true;
}

void NullAudioDevice::EndFrame() {
  if (open_) Advance(Time::Current().unscaledDeltaTime);
  unscaledAtAdvance_ = Time::Current().unscaledTime;
}

double NullAudioDevice::HeardFrame() const {
  // Time that has passed since the last EndFrame but is not mixed yet; 0.01 s adds 480 frames to
  // the answer.
  const double pending = open_ ? std::max(0.0, Time::Current().unscaledTime - unscaledAtAdvance_) : 0.0;
  return double(Mixer::Instance().framesMixed()) + (seconds_ * AudioClip::kSampleRate - double(framesDone_)) +
         pending * AudioClip::kSampleRate;
}

void NullAudioDevice::Advance(double seconds) {
  seconds_ += std::max(seconds, 0.0);
  // Rounds the running total rather than each step, so fractions do not build up into drift. Steps
  // of 1/144 s, 333.33 frames each, reach 333, 667 and 1000.
  const int64_t target = std::llround(seconds_ * AudioClip::kSampleRate);
  // The buffer is interleaved stereo, so it holds half as many frames as floats; longer steps are
  // mixed in several chunks.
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
  // Applies to headless runs alone; a windowed run that fell back to silence still loads its clips
  // on workers.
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
  bufferFrames_ = have.samples;
  const char* driver = SDL_GetCurrentAudioDriver();
  const std::string name = driver ? driver : "";
  // Set before the device is unpaused below, as SDL opens devices paused and callbacks start from
  // there.
  latencyFrames_ = LatencyFramesFor(name, int(have.samples));
  log::Info("[Audio] " + name + " output, " + std::to_string(have.freq) + " Hz, " + std::to_string(have.samples) +
            "-frame buffer, latency taken as " + std::to_string(latencyFrames_) + " frames");
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

int SdlAudioDevice::LatencyFramesFor(const std::string& driver, int bufferFrames) {
  // SDL's disk and dummy drivers feed no speaker, so nothing waits in a hardware buffer.
  return (driver == "disk" || driver == "dummy") ? 0 : bufferFrames;
}

double SdlAudioDevice::HeardFrame() const {
  int64_t frame, frames, ns;
  bool stamped;
  {
    std::lock_guard lock(stampLock_);
    frame = stampFrame_, frames = stampFrames_, ns = stampNs_, stamped = stamped_;
  }
  if (!stamped) return lastHeard_;
  const double since = double((steadyNs_ ? steadyNs_() : SteadyNs()) - ns) * 1e-9;
  // With 48000 frames mixed before the buffer, 0.01 s elapsed and a latency of 1024, the result is
  // 48000 + 480 - 1024 = 47456.
  double heard = double(frame) + since * AudioClip::kSampleRate - latencyFrames_;
  // Never past what has been handed over (a late callback), never backwards (a callback early on its beat).
  heard = std::min(heard, double(frame + frames));
  heard = std::max(heard, lastHeard_);
  lastHeard_ = heard;
  return heard;
}

void SdlAudioDevice::OnApplicationPause(bool paused) {
  // While paused no new stamp arrives, so HeardFrame climbs to the end of the last buffer and
  // holds there.
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

void SdlAudioDevice::Callback(void* user, Uint8* stream, int len) {
  // SDL gives the length in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
  static_cast<SdlAudioDevice*>(user)->FillAndStamp(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2));
}

void SdlAudioDevice::FillAndStamp(float* out, int frames) {
  // The count before this buffer: what the listener has been handed so far. The clock after the mix: the
  // buffer starts to play when it is handed over, and mixing it (longer under load) is not playing time.
  const int64_t before = Mixer::Instance().Mix(out, frames);
  const int64_t ns = steadyNs_ ? steadyNs_() : SteadyNs();
  // Taken after mixing, so HeardFrame never waits for a mix, and held across all the fields, so it
  // never pairs one buffer's frame with another's time.
  std::lock_guard lock(stampLock_);
  stampFrame_ = before;
  stampFrames_ = frames;
  stampNs_ = ns;
  stamped_ = true;
}

}  // namespace engine
