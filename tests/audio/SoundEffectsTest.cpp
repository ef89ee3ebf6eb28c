/*
 * Renders the sound effects and menu loops and checks what a listener would notice: length, level,
 * silent edges, effects that can be told apart, a rising countdown and a loop without a click.
 * SignatureOf reduces an effect to its duration and strongest spectrum bin, and the distinctness
 * and countdown tests compare effects through it. Rendered buffers are interleaved stereo at 48
 * kHz, so every frame takes two floats.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "audio/AudioClipManager.h"
#include "audio/MenuMusic.h"
#include "audio/SoundEffects.h"
#include "engine/audio/FrequencyAnalysis.h"

namespace {

// The length, distinctness and library tests loop over this list, so a new sound type is covered
// by them only once it is added here.
constexpr std::array kEffects = {TYPE_SOUND::CONFIRM, TYPE_SOUND::TOUCH, TYPE_SOUND::GAME_OVER, TYPE_SOUND::WIN,
                                 TYPE_SOUND::THREE,   TYPE_SOUND::TWO,   TYPE_SOUND::ONE,       TYPE_SOUND::GO};

struct Signature {
  double seconds;
  int peakBin;
};

Signature SignatureOf(const std::vector<float>& s) {
  float mono[256] = {};
  // Reads the left channel from frame 480, which is 10 ms in, for 256 frames or about 5.3 ms. An
  // effect that ends sooner leaves the rest of the window at zero.
  for (int i = 0; i < 256 && size_t(480 + i) * 2 < s.size(); ++i) mono[i] = s[size_t(480 + i) * 2];
  std::array<float, engine::kSpectrumBins> spectrum{};
  engine::SpectrumOf(mono, spectrum);
  int peak = 0;
  for (int k = 1; k < engine::kSpectrumBins; ++k)
    if (spectrum[k] > spectrum[peak]) peak = k;
  return {double(s.size() / 2) / 48000, peak};
}

}  // namespace

TEST(SoundEffects, EveryEffectIsShortAudibleAndStartsAndEndsOnSilence) {
  for (TYPE_SOUND type : kEffects) {
    const std::vector<float> s = audio::RenderSoundEffect(type);
    SCOPED_TRACE(std::string(ToString(type)));
    // More than 100 frames must exist, which also keeps the indexing from the end of the buffer
    // below in range.
    ASSERT_GT(s.size(), 200u);
    const double seconds = double(s.size() / 2) / 48000;
    // A tap answer is over at once; the countdown and confirm fit between beats; win and loss may phrase.
    const bool phrase = type == TYPE_SOUND::WIN || type == TYPE_SOUND::GAME_OVER;
    EXPECT_LE(seconds, type == TYPE_SOUND::TOUCH ? 0.1 : phrase ? 2.0 : 0.8);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.81f);
    EXPECT_EQ(s[0], 0.f);
    // The last two floats are the right and left channels of the final frame, so both must have
    // died away.
    EXPECT_LT(std::abs(s[s.size() - 1]), 1e-4f);
    EXPECT_LT(std::abs(s[s.size() - 2]), 1e-4f);
  }
}

TEST(SoundEffects, NoTwoEffectsAlike) {
  for (size_t i = 0; i < kEffects.size(); ++i)
    for (size_t j = i + 1; j < kEffects.size(); ++j) {
      const Signature a = SignatureOf(audio::RenderSoundEffect(kEffects[i]));
      const Signature b = SignatureOf(audio::RenderSoundEffect(kEffects[j]));
      const bool differentPitch = a.peakBin != b.peakBin;
      // The difference is measured against the longer effect: 0.30 s and 0.36 s count as alike
      // (0.06 is below 0.072), 0.30 s and 0.40 s do not (0.10 is above 0.08).
      const bool differentLength = std::abs(a.seconds - b.seconds) > 0.2 * std::max(a.seconds, b.seconds);
      EXPECT_TRUE(differentPitch || differentLength) << ToString(kEffects[i]) << " vs " << ToString(kEffects[j]);
    }
}

TEST(SoundEffects, CountdownClimbs) {
  // Starts below every bin number, so the first countdown step passes whatever its bin.
  int last = -1;
  for (TYPE_SOUND type : {TYPE_SOUND::THREE, TYPE_SOUND::TWO, TYPE_SOUND::ONE, TYPE_SOUND::GO}) {
    const int bin = SignatureOf(audio::RenderSoundEffect(type)).peakBin;
    EXPECT_GT(bin, last) << ToString(type);
    last = bin;
  }
}

TEST(SoundEffects, LibraryHoldsEveryTriggeredEffectAndNothingForNone) {
  auto library = audio::MakeSoundLibrary();
  for (TYPE_SOUND type : kEffects) {
    auto clip = library->GetAudio(type);
    ASSERT_TRUE(clip) << ToString(type);
    // No load is requested first: an effect has to be playable as soon as the library exists.
    EXPECT_TRUE(clip->ready());
  }
  EXPECT_EQ(library->GetAudio(TYPE_SOUND::NONE), nullptr);
  EXPECT_EQ(audio::MakeSoundEffect(TYPE_SOUND::NONE), nullptr);
}

TEST(MenuMusic, LoopJoinsWithoutAClick) {
  for (int variant = 0; variant < audio::kMenuTrackVariants; ++variant) {
    const std::vector<float> s = audio::RenderMenuTrack(variant);
    SCOPED_TRACE(variant);
    ASSERT_GT(s.size(), 48000u * 2 * 10);
    // The step across the seam is no larger than the signal's ordinary steps.
    double typical = 0;
    // Stepping by two compares neighbouring frames of the same channel; comparing adjacent floats
    // would measure left against right.
    for (size_t i = 2; i < s.size(); i += 2) typical = std::max(typical, double(std::abs(s[i] - s[i - 2])));
    const double seam = std::max(std::abs(s[0] - s[s.size() - 2]), std::abs(s[1] - s[s.size() - 1]));
    EXPECT_LE(seam, typical);
    EXPECT_LT(seam, 0.05);
    // Music plays right across the seam: the loop does not fade to silence to hide it.
    double around = 0;
    // Covers the last 2400 floats, which is 1200 frames or 25 ms before the seam.
    for (size_t i = 0; i < 2400; ++i) around = std::max(around, double(std::abs(s[s.size() - 1 - i])));
    EXPECT_GT(around, 0.01);
    EXPECT_EQ(s, audio::RenderMenuTrack(variant));
  }
}

TEST(MenuMusic, VariantsDiffer) {
  EXPECT_NE(audio::RenderMenuTrack(0), audio::RenderMenuTrack(1));
  auto clip = audio::MakeMenuTrack(1);
  // The clip reports its length without having been loaded, and that length has to match the real
  // render.
  EXPECT_EQ(size_t(clip->frames()) * 2, audio::RenderMenuTrack(1).size());
}
