#pragma once
// The audio device plugs into the frame loop as an EngineSystem and pulls from the Mixer.
//   SdlAudioDevice  — the real output (48 kHz float stereo, 512-frame buffer by default).
//   NullAudioDevice — mixes at the end of each frame exactly the frames that the frame's real time covers
//                     (accumulated seconds × 48000, rounded), so positions in tests and headless runs are exact.
//
// Each device also tells which output frame (the mixer's count) is being heard at this moment, so that a
// source can say where its clip is in the listener's ears, not only how far it has been mixed.

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/object/Engine.h"

namespace engine {

struct AudioDeviceConfig {
  int sampleRate = 48000;
  int bufferFrames = 512;
};

class AudioDevice : public EngineSystem {
 public:
  // The newest device made becomes the current one, until it is destroyed.
  AudioDevice();
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  [[nodiscard]] static AudioDevice* Current();

  // false with `error` set when no output can be opened.
  virtual bool Open(const AudioDeviceConfig& config, std::string* error) = 0;
  virtual void Close() = 0;
  // The mixer output frame (Mixer::framesMixed counts them) that reaches the listener now, with its fraction.
  // It never goes backwards between calls.
  [[nodiscard]] virtual double HeardFrame() const = 0;

 private:
  AudioDevice* previous_ = nullptr;
};

class NullAudioDevice : public AudioDevice {
 public:
  bool Open(const AudioDeviceConfig& config, std::string* error) override;
  void Close() override { open_ = false; }
  void EndFrame() override;
  // Mixes `seconds` more (tools that render without frames).
  void Advance(double seconds);
  // The frame's samples are "played" as the frame's real time passes: during a frame, before its end mixes
  // them, the frame heard is where the frame's time has got to, so positions read inside a frame are exact.
  [[nodiscard]] double HeardFrame() const override;

 private:
  bool open_ = true;
  double seconds_ = 0;
  int64_t framesDone_ = 0;
  double unscaledAtAdvance_ = 0;
  std::vector<float> buffer_ = std::vector<float>(1024);
};

// The device a run uses: the null one when headless (which also makes clip data inline, see
// AudioClip::SetLoadInline), else SDL's, falling back to the null one (with a warning in the log) when no output
// can be opened, so a machine without sound still runs the game.
[[nodiscard]] std::unique_ptr<AudioDevice> MakeAudioDevice(bool headless, const AudioDeviceConfig& config = {});

class SdlAudioDevice : public AudioDevice {
 public:
  ~SdlAudioDevice() override { Close(); }
  bool Open(const AudioDeviceConfig& config, std::string* error) override;
  void Close() override;
  // In the background the output stops, as a phone suspends the app, so the music keeps its place against
  // the chart, whose clock stands still meanwhile.
  void OnApplicationPause(bool paused) override;
  // What was handed over before the last callback's buffer (its first frame), plus the steady time since that
  // buffer was handed over, less the output latency; never past the end of that buffer.
  //
  // SDL 2.26's audio thread calls back to fill a buffer, hands it to the driver, then waits while it plays
  // (the `disk` driver writes it to its file and sleeps about its length). The samples handed over at a
  // callback are heard over the period after it, so at the hand-over the listener is at the buffer's first
  // frame, the frames handed over before it; a driver that queues the buffer behind one still playing
  // (the real outputs) is heard one buffer later still.
  [[nodiscard]] double HeardFrame() const override;
  // Frames between a buffer's hand-over and its first frame being heard: one buffer for a real output (SDL
  // 2.26 reports no latency of its own; the buffer waits behind the one playing), 0 for the file-writing and
  // silent drivers, which play a buffer from its hand-over.
  [[nodiscard]] static int LatencyFramesFor(const std::string& driver, int bufferFrames);
  [[nodiscard]] int latencyFrames() const { return latencyFrames_; }
  [[nodiscard]] int bufferFrames() const { return bufferFrames_; }

  // What the audio thread does at each callback: mixes `frames` into `out` and stamps the hand-over, taking
  // the steady clock once the buffer is mixed (it is handed over as the callback returns). Public for tests,
  // which drive it with their own clock, without an open device.
  void FillAndStamp(float* out, int frames);
  void SetClockForTest(int64_t (*steadyNs)(), int latencyFrames) { steadyNs_ = steadyNs, latencyFrames_ = latencyFrames; }

 private:
  static void Callback(void* user, Uint8* stream, int len);
  int64_t (*steadyNs_)() = nullptr;  // the steady clock (nullptr: std::chrono::steady_clock)
  SDL_AudioDeviceID device_ = 0;
  int latencyFrames_ = 0;
  int bufferFrames_ = 0;
  // Written by the audio thread at each callback, read by the main thread.
  mutable std::mutex stampLock_;
  int64_t stampFrame_ = 0;        // mixer frames before the last callback's buffer
  int64_t stampFrames_ = 0;       // that buffer's length
  int64_t stampNs_ = 0;           // steady clock at that buffer's hand-over
  bool stamped_ = false;
  mutable double lastHeard_ = 0;  // main thread only
};

}  // namespace engine
