#pragma once
// Mixer: sums every registered AudioSource into 48 kHz float stereo. One per process, as the audio device is;
// a device (SDL or null) pulls from it. The spectrum reads the most recent output.

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class AudioSource;

class Mixer {
 public:
  static constexpr int kSpectrumWindow = 256;  // mono samples behind each 128-bin spectrum

  [[nodiscard]] static Mixer& Instance();

  // Fills `frames` interleaved stereo frames and advances every playing source by as much. Returns the
  // output frame count before this buffer (the index of its first frame).
  int64_t Mix(float* out, int frames);

  [[nodiscard]] std::mutex& lock() { return lock_; }
  [[nodiscard]] int64_t framesMixed() const;
  // The same with the lock already held (sources reading it under the lock).
  [[nodiscard]] int64_t framesMixedUnlocked() const { return framesMixed_; }
  // Gain applied after summing (1 by default).
  void SetMasterVolume(float volume);

  // The last kSpectrumWindow mono samples of output, oldest first.
  void RecentOutput(float* out) const;

  // Internal: sources register themselves.
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

 private:
  void MixSource(AudioSource& source, float* out, int frames);

  mutable std::mutex lock_;
  std::vector<AudioSource*> sources_;
  int64_t framesMixed_ = 0;
  float master_ = 1.f;
  std::array<float, kSpectrumWindow> recent_{};
  size_t recentHead_ = 0;
};

}  // namespace engine
