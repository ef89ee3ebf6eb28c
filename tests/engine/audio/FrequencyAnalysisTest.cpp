/*
 * Checks the spectrum first on a computed block of 256 samples, then on what a playing source sent
 * through the mixer. A tone with a whole number of cycles per 256 samples falls on one bin, so the
 * peak's index can be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AudioTestFixture.h"
#include "engine/audio/FrequencyAnalysis.h"

TEST(Spectrum, SineOnABinCentrePeaksThereAtAboutItsAmplitude) {
  for (int bin : {4, 20, 64, 120}) {
    float samples[256];
    for (int i = 0; i < 256; ++i) samples[i] = 0.5f * float(std::sin(2 * std::numbers::pi * bin * i / 256.0));
    std::array<float, engine::kSpectrumBins> out{};
    engine::SpectrumOf(samples, out);
    const int peak = int(std::max_element(out.begin(), out.end()) - out.begin());
    EXPECT_EQ(peak, bin);
    EXPECT_NEAR(out[bin], 0.5f, 0.03f) << "bin " << bin;
    // The window keeps leakage low two bins away and beyond.
    EXPECT_LT(out[(bin + 5) % 128], 0.005f) << "bin " << bin;
  }
}

TEST_F(AudioTest, SpectrumReadsWhatTheMixerPlayed) {
  std::vector<float> tone(48000 * 2);
  // 32 × 187.5 Hz is 6000 Hz, or 8 samples per cycle.
  const double hz = 32 * 48000.0 / 256;  // bin 32
  for (int i = 0; i < 48000; ++i) tone[i * 2] = tone[i * 2 + 1] = 0.8f * float(std::sin(2 * std::numbers::pi * hz * i / 48000));
  auto* source = NewSource();
  source->SetClip(engine::AudioClip::FromSamples("tone", tone));
  source->Play();
  Frames(2);
  std::array<float, engine::kSpectrumBins> out{};
  engine::GetSpectrumData(out);
  EXPECT_EQ(std::max_element(out.begin(), out.end()) - out.begin(), 32);
  source->Stop();
  // Two frames mix 1600 silent samples per channel, more than the 256 of a window, so none of the
  // tone is left in it.
  Frames(2);
  engine::GetSpectrumData(out);
  EXPECT_LT(*std::max_element(out.begin(), out.end()), 1e-6f);
}
