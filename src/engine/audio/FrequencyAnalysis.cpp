/*
 * Windows 256 samples, runs a real FFT and scales the magnitudes into 128 bins. One analyser,
 * built on first use, holds the FFT plan and work buffers, so callers take turns on its lock.
 * GetSpectrumData copies the mixer's output first, so the mixer's lock is free again before the
 * FFT runs.
 */
#include "engine/audio/FrequencyAnalysis.h"

#include <kissfft/kiss_fftr.h>

#include <cmath>
#include <mutex>
#include <numbers>

#include "engine/audio/Mixer.h"

namespace engine {
namespace {

constexpr int kN = Mixer::kSpectrumWindow;

struct Analyser {
  kiss_fftr_cfg cfg = kiss_fftr_alloc(kN, 0, nullptr, nullptr);
  float window[kN];
  float gain = 0;
  std::mutex lock;
  float input[kN];
  kiss_fft_cpx output[kN / 2 + 1];

  Analyser() {
    // Four-term Blackman-Harris.
    constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    double sum = 0;
    for (int i = 0; i < kN; ++i) {
      const double x = 2 * std::numbers::pi * i / (kN - 1);
      window[i] = float(a0 - a1 * std::cos(x) + a2 * std::cos(2 * x) - a3 * std::cos(3 * x));
      sum += window[i];
    }
    // A windowed sine of amplitude 1 on a bin's centre has magnitude sum / 2 there, so 2 / sum
    // brings it to 1.
    gain = float(2.0 / sum);
  }
  ~Analyser() { kiss_fftr_free(cfg); }
};

Analyser& TheAnalyser() {
  static Analyser analyser;
  return analyser;
}

}  // namespace

void SpectrumOf(const float* samples, std::array<float, kSpectrumBins>& out) {
  Analyser& a = TheAnalyser();
  std::lock_guard lock(a.lock);
  for (int i = 0; i < kN; ++i) a.input[i] = samples[i] * a.window[i];
  kiss_fftr(a.cfg, a.input, a.output);
  // The FFT gives 129 bins; the last one, at 24 kHz, is left out.
  for (int k = 0; k < kSpectrumBins; ++k) out[k] = std::hypot(a.output[k].r, a.output[k].i) * a.gain;
}

void GetSpectrumData(std::array<float, kSpectrumBins>& out) {
  float recent[kN];
  Mixer::Instance().RecentOutput(recent);
  SpectrumOf(recent, out);
}

}  // namespace engine
