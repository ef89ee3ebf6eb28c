/*
 * Renders the beat track as stereo samples and turns taps made along to it into one offset in
 * milliseconds. Both halves take the first-beat time and beat length from the header, so taps
 * along to other timing must come with their own values.
 */
#include "audio/Calibration.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace audio {

std::shared_ptr<engine::AudioClip> CalibrationBeat() {
  const int rate = engine::AudioClip::kSampleRate;
  // One beat of silence follows the last click: 0.75 + 14 * 0.75 = 11.25 s, with the last click at
  // 10.5 s.
  const double seconds = kCalibrationFirstBeatSeconds + kCalibrationBeats * kCalibrationBeatSeconds;
  const size_t frames = size_t(seconds * rate);
  std::vector<float> stereo(frames * 2, 0.f);
  const double clickSeconds = 0.035;
  for (int beat = 0; beat < kCalibrationBeats; ++beat) {
    const size_t start = size_t(std::llround((kCalibrationFirstBeatSeconds + beat * kCalibrationBeatSeconds) * rate));
    const double hz = beat % 4 == 0 ? 1760.0 : 1320.0;
    const float gain = beat % 4 == 0 ? 0.6f : 0.4f;
    for (size_t i = 0; i < size_t(clickSeconds * rate) && start + i < frames; ++i) {
      const double t = double(i) / rate;
      // Full strength on its first sample, so the click is heard where the beat is.
      const float v = gain * float(std::exp(-t * 90.0) * std::sin(2.0 * 3.14159265358979 * hz * t + 1.5707963));
      stereo[(start + i) * 2] = v;
      stereo[(start + i) * 2 + 1] = v;
    }
  }
  return engine::AudioClip::FromSamples("calibration_beat", std::move(stereo));
}

std::optional<int> CalibrationOffsetMs(std::vector<double> tapSeconds, double firstBeatSeconds, double beatSeconds) {
  if (int(tapSeconds.size()) < kCalibrationMinTaps || !(beatSeconds > 0)) return std::nullopt;
  std::vector<double> offsets;
  offsets.reserve(tapSeconds.size());
  for (double t : tapSeconds) {
    const double beats = (t - firstBeatSeconds) / beatSeconds;
    // A tap at 2.30 s is 2.067 beats in, 0.067 past beat 2, so 0.05 s late; one at 2.20 s gives
    // -0.05.
    offsets.push_back((beats - std::round(beats)) * beatSeconds);
  }
  std::sort(offsets.begin(), offsets.end());
  const size_t n = offsets.size();
  // The median keeps one stray tap from dragging the result along.
  const double median = n % 2 ? offsets[n / 2] : 0.5 * (offsets[n / 2 - 1] + offsets[n / 2]);
  return std::clamp(int(std::lround(median * 1000.0)), -300, 300);
}

}  // namespace audio
