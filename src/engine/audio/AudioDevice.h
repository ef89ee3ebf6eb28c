#pragma once
// The audio device plugs into the frame loop as an EngineSystem and pulls from the Mixer.
//   SdlAudioDevice  — the real output (48 kHz float stereo, 512-frame buffer by default).
//   NullAudioDevice — mixes at the end of each frame exactly the frames that the frame's real time covers
//                     (accumulated seconds × 48000, rounded), so positions in tests and headless runs are exact.

#include <SDL.h>

#include <memory>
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
  // false with `error` set when no output can be opened.
  virtual bool Open(const AudioDeviceConfig& config, std::string* error) = 0;
  virtual void Close() = 0;
};

class NullAudioDevice : public AudioDevice {
 public:
  bool Open(const AudioDeviceConfig& config, std::string* error) override;
  void Close() override { open_ = false; }
  void EndFrame() override;
  // Mixes `seconds` more (tools that render without frames).
  void Advance(double seconds);

 private:
  bool open_ = true;
  double seconds_ = 0;
  int64_t framesDone_ = 0;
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

 private:
  static void Callback(void* user, Uint8* stream, int len);
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace engine
