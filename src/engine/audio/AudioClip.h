#pragma once
// AudioClip: sample data at the mixer's rate (48 kHz, interleaved stereo; float, or 16-bit for the long music
// the synthesiser makes) with its length known up front.
// Data comes ready-made, from a file, or from a generator (the synthesiser); the last two are produced off the
// main thread on the first LoadAudioData() call.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  enum class LoadState { Unloaded, Loading, Loaded, Failed };

  // Interleaved stereo samples; ready at once.
  [[nodiscard]] static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> stereo);
  // `frames` stereo frames made by `generate` on a worker thread. A result of another size is padded or cut.
  [[nodiscard]] static std::shared_ptr<AudioClip> FromGenerator(std::string name, int64_t frames,
                                                                std::function<std::vector<float>()> generate);
  // The same with 16-bit samples (ToPcm16), for long music: half the memory of float. The mixer converts them
  // as it plays them.
  [[nodiscard]] static std::shared_ptr<AudioClip> FromGenerator16(std::string name, int64_t frames,
                                                                  std::function<std::vector<int16_t>()> generate);
  // A WAV or OGG file, its length read from the header now and its samples decoded off the main thread.
  // nullptr, with `error` saying why, when the file cannot be read or is neither format.
  [[nodiscard]] static std::shared_ptr<AudioClip> FromFile(const std::string& path, std::string* error);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int64_t frames() const { return frames_; }
  [[nodiscard]] double length() const { return double(frames_) / kSampleRate; }

  // Starts producing the data if that has not begun; true once it is ready. A clip whose data failed keeps
  // answering false (the failure is logged once, naming the file).
  bool LoadAudioData();
  [[nodiscard]] LoadState loadState() const { return state_.load(std::memory_order_acquire); }
  [[nodiscard]] bool ready() const { return loadState() == LoadState::Loaded; }
  // Headless runs make clip data on the calling thread, so the frame a song starts on does not depend on
  // thread timing and a run with a fixed frame time is repeatable. Off at the start of each run; set for the
  // current run (there must be an engine). With no engine loads go to a worker.
  static void SetLoadInline(bool inlineLoads);
  [[nodiscard]] static bool loadInline();

  // Blocks until a started load has finished (tools and tests; the game polls LoadAudioData instead).
  void WaitForLoad();

  // Interleaved stereo; only meaningful while ready(). A clip holds one of the two: samples16() when
  // holds16(), else samples().
  [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
  [[nodiscard]] bool holds16() const { return bool(generate16_); }
  [[nodiscard]] const std::vector<int16_t>& samples16() const { return samples16_; }

  // A float sample as 16 bits, as a 16-bit WAV stores it, and back.
  [[nodiscard]] static int16_t ToPcm16(float v) { return int16_t(std::lrint(std::clamp(v, -1.f, 1.f) * 32767.f)); }
  static constexpr float kPcm16Scale = 1.f / 32767.f;

 private:
  AudioClip(std::string name, int64_t frames) : name_(std::move(name)), frames_(frames) {}

  std::string name_;
  int64_t frames_ = 0;
  std::vector<float> samples_;
  std::vector<int16_t> samples16_;
  std::function<std::vector<float>()> generate_;
  std::function<std::vector<int16_t>()> generate16_;
  std::function<bool(std::vector<float>&, std::string&)> decode_;
  std::atomic<LoadState> state_{LoadState::Unloaded};
  std::mutex loadLock_;
  std::thread worker_;
};

}  // namespace engine
