// Sources started on an exact sample, where a source is in the listener's ears, and the chart clock that
// follows it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioTestFixture.h"
#include "engine/audio/ChartClock.h"
#include "engine/audio/Mixer.h"

namespace {

// A device whose heard frame the test sets, mixed by hand as an output's callbacks would.
class HandDevice : public engine::AudioDevice {
 public:
  bool Open(const engine::AudioDeviceConfig&, std::string*) override { return true; }
  void Close() override {}
  [[nodiscard]] double HeardFrame() const override { return heard; }
  double heard = 0;
};

class HandMixed : public EngineTest {
 protected:
  HandDevice device;
  std::vector<float> buffer = std::vector<float>(2 * 4096);

  // Mixes `frames` as a callback would; returns the first output frame of that buffer.
  int64_t Callback(int frames) { return engine::Mixer::Instance().Mix(buffer.data(), frames); }
  // A clip whose left channel counts its own frames, so the output shows which clip frame played where.
  static std::shared_ptr<engine::AudioClip> Ramp(int frames) {
    std::vector<float> s(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) s[size_t(i) * 2] = float(i + 1) / 1e6f;
    return engine::AudioClip::FromSamples("ramp", std::move(s));
  }
  engine::AudioSource* NewSource() { return engine::Object::Create("Audio")->AddComponent<engine::AudioSource>(); }
};

}  // namespace

TEST_F(HandMixed, AScheduledStartBeginsOnItsOutputFrameInsideABuffer) {
  engine::AudioSource* s = NewSource();
  s->SetClip(Ramp(48000));
  const int64_t first = engine::Mixer::Instance().framesMixed();
  s->PlayScheduled(first + 700);
  EXPECT_TRUE(s->scheduled());
  Callback(512);  // frames first … first+511: nothing yet
  for (int i = 0; i < 512; ++i) ASSERT_EQ(buffer[size_t(i) * 2], 0.f) << i;
  EXPECT_EQ(s->timeSamples(), 0);
  Callback(512);  // the clip's first frame lands on output frame first+700, 188 frames into this buffer
  EXPECT_EQ(buffer[187 * 2], 0.f);
  EXPECT_FLOAT_EQ(buffer[188 * 2], 1 / 1e6f);
  EXPECT_FLOAT_EQ(buffer[189 * 2], 2 / 1e6f);
  EXPECT_EQ(s->timeSamples(), 512 - 188);
  EXPECT_FALSE(s->scheduled());
}

TEST_F(HandMixed, HeardPositionLagsWhatWasMixedAndAPauseGoesBackToIt) {
  engine::AudioSource* s = NewSource();
  s->SetClip(Ramp(48000));
  const int64_t first = engine::Mixer::Instance().framesMixed();
  s->Play();
  // Not mixed yet: the run begins with the next buffer, which nobody has heard.
  device.heard = double(first) - 300;
  EXPECT_FALSE(s->heard().advancing);
  Callback(1024);
  Callback(1024);
  EXPECT_EQ(s->timeSamples(), 2048);
  // The output is one buffer behind what it was handed, and a little into the second.
  device.heard = double(first) + 1024 + 100.25;
  const engine::AudioSource::Heard h = s->heard();
  EXPECT_TRUE(h.advancing);
  EXPECT_DOUBLE_EQ(h.seconds, 1124.25 / engine::AudioClip::kSampleRate);
  // Pausing now plays the handed-over but unheard frames again on resume.
  s->Pause();
  EXPECT_EQ(s->timeSamples(), 1124) << "back to where the listener got (rounded to the nearer frame)";
  EXPECT_FALSE(s->heard().advancing);
  s->Play();
  Callback(16);
  EXPECT_FLOAT_EQ(buffer[0], 1125 / 1e6f) << "resumed from the heard frame";
}

TEST_F(HandMixed, ChartClockFollowsTheMusicSmoothlyNeverBackwardsAndSnapsOnlyForBigGaps) {
  engine::AudioSource* s = NewSource();
  s->SetClip(Ramp(48000 * 20));
  const int64_t first = engine::Mixer::Instance().framesMixed();
  engine::ChartClock clock;
  clock.Reset(0);
  clock.SetRunning(true);
  s->PlayScheduled(first);
  clock.FollowMusic(s, 2.0);  // the clip's start is chart time 2
  device.heard = double(first) - 100;
  Frames(1);  // the clock follows game time until the music is heard
  clock.Update();
  EXPECT_NEAR(clock.time(), kDt, 1e-9);
  Callback(4096);
  // Heard frames jitter by up to ±2 ms around the true position (callbacks that come early and late).
  const double rate = engine::AudioClip::kSampleRate;
  double truth = 0.5;
  device.heard = double(first) + truth * rate;
  Frames(1);
  clock.Update();
  EXPECT_NEAR(clock.time(), 2.5, 1e-9) << "a start far from the game-time clock snaps to the music";
  double last = clock.time();
  for (int f = 0; f < 300; ++f) {
    truth += kDt;
    while (engine::Mixer::Instance().framesMixed() < first + int64_t((truth + 0.05) * rate)) Callback(512);
    const double jitter = ((f * 7919) % 9 - 4) * 0.0005;
    device.heard = double(first) + (truth + jitter) * rate;
    Frames(1);
    clock.Update();
    ASSERT_GE(clock.time(), last) << "frame " << f;
    // Smoothed: each frame moves by about a frame, never by the jitter's jumps.
    EXPECT_NEAR(clock.time() - last, kDt, 0.0025) << "frame " << f;
    EXPECT_NEAR(clock.time(), 2.0 + truth, 0.0025) << "frame " << f;
    last = clock.time();
  }
  // Music that stalls behind: the clock waits rather than going back.
  device.heard -= 0.2 * rate;
  Frames(1);
  clock.Update();
  EXPECT_DOUBLE_EQ(clock.time(), last);
  // Paused, it stands still however much real time passes, and so does TimeAt.
  clock.SetRunning(false);
  Frames(30);
  clock.Update();
  EXPECT_DOUBLE_EQ(clock.time(), last);
  EXPECT_DOUBLE_EQ(clock.TimeAt(engine::Time::Current().unscaledTime + 0.5), last);
}

TEST_F(AudioTest, OnTheNullDeviceTheHeardPositionInsideAFrameIsWhereTheFrameHasGot) {
  engine::AudioSource* s = NewSource();
  s->SetClip(Constant(0.1f, 5));
  s->Play();
  Frames(60);
  EXPECT_NEAR(s->heard().seconds, 1.0, 1e-6);
  // During the next frame, before its end mixes it, the frame's time has already been heard.
  struct Probe : engine::Component {
    engine::AudioSource* source = nullptr;
    double seen = -1;
    void Update() override { seen = source->heard().seconds; }
  };
  auto* probe = engine::Object::Create("Probe")->AddComponent<Probe>();
  probe->source = s;
  Frames(1);
  Frames(1);
  EXPECT_NEAR(probe->seen, 1.0 + 2 * kDt, 1e-4);
  EXPECT_NEAR(s->heard().seconds, 1.0 + 2 * kDt, 1e-4);
}
