#pragma once
// A 128-bin magnitude spectrum of what the mixer last put out: Blackman-Harris window over 256 mono samples,
// bin k centred on k × 48000 / 256 Hz. A full-scale sine on a bin's centre reads about 1 in that bin.

#include <array>

namespace engine {

inline constexpr int kSpectrumBins = 128;

void GetSpectrumData(std::array<float, kSpectrumBins>& out);
// The same analysis on any 256 samples (oldest first).
void SpectrumOf(const float* samples256, std::array<float, kSpectrumBins>& out);

}  // namespace engine
