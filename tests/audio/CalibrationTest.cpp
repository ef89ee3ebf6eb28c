/*
 * Checks the latency offset worked out from a player's taps and the click track that those taps
 * follow. Taps lays out tap times on the grid of first-beat and beat-length constants, and the
 * click test looks for sound at positions from the same grid, so the two tests agree on where a
 * beat lies.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "audio/Calibration.h"
#include "engine/audio/AudioClip.h"

namespace {

// Taps at `beat` + offset (ms) for each given offset, one beat after another from the first.
std::vector<double> Taps(const std::vector<double>& offsetsMs, int firstBeat = 0) {
  std::vector<double> out;
  for (size_t i = 0; i < offsetsMs.size(); ++i) {
    out.push_back(audio::kCalibrationFirstBeatSeconds + (firstBeat + int(i)) * audio::kCalibrationBeatSeconds +
                  offsetsMs[i] / 1000.0);
  }
  return out;
}

}  // namespace

TEST(Calibration, TheOffsetIsTheMedianDistanceOfTheTapsToTheirNearestBeat) {
  struct Case {
    const char* what;
    std::vector<double> taps;
    std::optional<int> offsetMs;
  };
  // With the wild tap the sorted offsets are 39, 40, 40, 41, 250: the median is 40, where a mean
  // would give 82. The range cases have medians of 353.5 and -336.5 and are held to 300 and -300.
  const Case cases[] = {
      {"too few taps", Taps({30, 30, 30}), std::nullopt},
      {"late taps", Taps({40, 38, 45, 41, 39}), 40},
      {"early taps", Taps({-22, -25, -19, -24}), -23},  // even count: the middle two averaged, -23.0
      {"one wild tap changes nothing", Taps({40, 41, 39, 250, 40}), 40},
      {"a tap that skipped beats is still near its own", Taps({20, 20, 20, 20}, 9), 20},
      {"held to the setting's range", Taps({350, 360, 355, 352}), 300},
      {"an early tap before the next beat counts early, not late", Taps({-330, -340, -335, -338}), -300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(audio::CalibrationOffsetMs(c.taps), c.offsetMs);
  }
}

TEST(Calibration, TheClickTrackSoundsOnEveryBeatAndIsSilentBetween) {
  auto clip = audio::CalibrationBeat();
  ASSERT_TRUE(clip->ready());
  const auto& s = clip->samples();
  const int rate = engine::AudioClip::kSampleRate;
  for (int beat = 0; beat < audio::kCalibrationBeats; ++beat) {
    SCOPED_TRACE("beat " + std::to_string(beat));
    // Adding 0.5 before the cast rounds to the nearest frame. Samples are interleaved stereo, so
    // frame `at` begins at index at * 2.
    const size_t at = size_t((audio::kCalibrationFirstBeatSeconds + beat * audio::kCalibrationBeatSeconds) * rate + 0.5);
    EXPECT_EQ(s[(at - 1) * 2], 0.f) << "silent just before";
    EXPECT_GT(std::abs(s[at * 2]), 0.3f) << "full strength on the beat's own sample";
    EXPECT_EQ(s[(at + size_t(0.3 * rate)) * 2], 0.f) << "silent between";
  }
}
