#pragma once
// The offset calibration: a steady click of the game's own making, and the offset that taps along to it show.

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class AudioClip;
}

namespace audio {

// 80 beats a minute: a tap up to 375 ms off still lies nearer its own beat than the next.
inline constexpr double kCalibrationBeatSeconds = 0.75;
inline constexpr double kCalibrationFirstBeatSeconds = 0.75;
inline constexpr int kCalibrationBeats = 14;
// Taps needed before a median means anything.
inline constexpr int kCalibrationMinTaps = 4;

// The click track: a short bright click on every beat (the first of four louder), silence between.
[[nodiscard]] std::shared_ptr<engine::AudioClip> CalibrationBeat();
// How late the taps come, in ms: the median of each tap's distance (seconds into the click track) to its
// nearest beat, positive when late, rounded and held to -300 … 300. Nothing with fewer than kCalibrationMinTaps
// taps.
[[nodiscard]] std::optional<int> CalibrationOffsetMs(std::vector<double> tapSeconds,
                                                     double firstBeatSeconds = kCalibrationFirstBeatSeconds,
                                                     double beatSeconds = kCalibrationBeatSeconds);

}  // namespace audio
