#include "engine/audio/ChartClock.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/object/Time.h"

namespace engine {

void ChartClock::Reset(double chartSeconds) {
  value_ = chartSeconds;
  stamp_ = Time::Current().unscaledTime;
  frame_ = Time::Current().frameCount;
  StopFollowingMusic();
}

void ChartClock::FollowMusic(AudioSource* source, double startChartSeconds) {
  music_ = Handle<AudioSource>(source);
  musicStart_ = startChartSeconds;
  followingMusic_ = source != nullptr;
  musicHeard_ = false;
  haveLastTarget_ = false;
}

void ChartClock::StopFollowingMusic() {
  music_.Reset();
  followingMusic_ = false;
  musicHeard_ = false;
  haveLastTarget_ = false;
}

bool ChartClock::updatedThisFrame() const { return frame_ == Time::Current().frameCount; }

void ChartClock::Update() {
  if (frame_ == Time::Current().frameCount) return;
  frame_ = Time::Current().frameCount;
  const double realStep = std::max(0.0, Time::Current().unscaledTime - stamp_);
  stamp_ = Time::Current().unscaledTime;
  const bool ran = running_;
  wasRunning_ = ran;
  if (!ran) {
    haveLastTarget_ = false;
    return;
  }

  AudioSource* music = followingMusic_ ? music_.get() : nullptr;
  if (music) {
    const AudioSource::Heard heard = music->heard();
    if (heard.advancing) {
      musicHeard_ = true;
      const double target = musicStart_ + heard.seconds;
      if (haveLastTarget_ && realStep > 0) {
        const double step = std::clamp((target - lastTarget_) / realStep, 0.8, 1.25);
        const double k = 1.0 - std::exp(-realStep / kRateSeconds);
        rate_ = std::clamp(rate_ + (step - rate_) * k, 0.9, 1.1);
      }
      lastTarget_ = target;
      haveLastTarget_ = true;
      const double predicted = value_ + realStep * rate_;
      const double error = target - predicted;
      if (std::fabs(error) > kSnapSeconds) {
        // Far off (a stall, a device that skipped): catch up at once, or wait for the music; never back.
        value_ = std::max(value_, target);
      } else {
        const double gain = 1.0 - std::exp(-realStep / kSmoothSeconds);
        value_ = std::max(value_, predicted + error * gain);
      }
      return;
    }
    haveLastTarget_ = false;
    // Playing again after a pause but not heard yet: the chart waits for it.
    if (musicHeard_ && music->isPlaying()) return;
  }
  value_ += double(Time::Current().deltaTime);
}

double ChartClock::TimeAt(double realTime) const {
  // Before this frame's Update the value is last frame's, and whether it runs is what it was set to since.
  const bool runs = updatedThisFrame() ? wasRunning_ && running_ : running_;
  if (!runs) return value_;
  return value_ + (realTime - stamp_);
}

std::optional<double> ChartClock::musicTime() const {
  AudioSource* music = followingMusic_ ? music_.get() : nullptr;
  if (!music || !musicHeard_) return std::nullopt;
  return musicStart_ + music->heard().seconds;
}

}  // namespace engine
