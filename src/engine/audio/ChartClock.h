#pragma once
// ChartClock: a game's one source of timing, in seconds of chart time.
//
// Before the music (and with none) it follows game time. Once the music is heard, it follows where the music
// is in the listener's ears (AudioSource::heard: the mixer's count, interpolated by the device between its
// callbacks, less the output latency), smoothed so that it never runs backwards and never jumps by less than
// kSnapSeconds; while a resumed song is not heard yet it holds. Paused, it stands still.
//
// Update() brings it to the current frame once (later calls in the same frame do nothing); TimeAt() gives
// the chart time of any instant near the frame, on the Time::Current().unscaledTime axis, for input events that
// happened between frames. With the null audio device the music advances exactly with the frames, so the
// clock is exact and reproducible.

#include <cstdint>
#include <optional>

#include "engine/object/Handle.h"

namespace engine {

class AudioSource;

class ChartClock {
 public:
  // A correction bigger than this is made at once (forwards only); smaller ones are eased in.
  static constexpr double kSnapSeconds = 0.05;
  // How fast a small difference to the music is eased away.
  static constexpr double kSmoothSeconds = 0.1;
  // Over about this long the music's own speed against real time is learnt (an output whose clock runs a
  // little fast or slow), so the clock moves at the music's pace between corrections instead of lagging.
  static constexpr double kRateSeconds = 2.0;

  // Back to `chartSeconds`, following game time, the music forgotten.
  void Reset(double chartSeconds = 0);
  // From now on, once `source` is heard, chart time = `startChartSeconds` + its heard position.
  void FollowMusic(AudioSource* source, double startChartSeconds);
  void StopFollowingMusic();
  // Standing still while not running. Takes effect at the next Update.
  void SetRunning(bool running) { running_ = running; }
  [[nodiscard]] bool running() const { return running_; }

  // Once a frame; does nothing when this frame has already been done.
  void Update();
  [[nodiscard]] bool updatedThisFrame() const;

  // The value as of the last Update, and the real time (Time::Current().unscaledTime) it belongs to.
  [[nodiscard]] double time() const { return value_; }
  [[nodiscard]] double stampRealTime() const { return stamp_; }
  // The chart time at real time `realTime` near the last Update (the clock runs at real speed meanwhile).
  [[nodiscard]] double TimeAt(double realTime) const;
  // The real time at which chart time `chartSeconds` comes, if the clock keeps running.
  [[nodiscard]] double RealTimeOf(double chartSeconds) const { return stamp_ + (chartSeconds - value_); }

  // Where the music is, on the chart clock (start + heard position), while it is followed and has been heard.
  [[nodiscard]] std::optional<double> musicTime() const;
  [[nodiscard]] bool followingMusic() const { return followingMusic_; }
  [[nodiscard]] double musicStart() const { return musicStart_; }

 private:
  double value_ = 0;
  double stamp_ = 0;
  int64_t frame_ = -1;
  bool running_ = false;
  bool wasRunning_ = false;
  bool followingMusic_ = false;
  bool musicHeard_ = false;  // heard advancing since FollowMusic
  double rate_ = 1.0;        // music seconds per real second
  double lastTarget_ = 0;
  bool haveLastTarget_ = false;
  Handle<AudioSource> music_;
  double musicStart_ = 0;
};

}  // namespace engine
