// Where the listener is against SDL's audio thread: a callback fills a buffer, the driver takes it, and the
// thread waits while it plays. Driven here by hand with a fixed clock, as the `disk` driver does it (a
// hand-over every 10.1 ms: it sleeps a whole number of ms, a little less than the buffer's 10.67 ms).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace {

int64_t gNowNs = 0;
int64_t FakeNow() { return gNowNs; }

constexpr int kBuffer = 512;
constexpr int64_t kPeriodNs = 10'100'000;

TEST(HandOverTest, LatencyIsOneBufferForRealOutputsAndNoneForTheFileAndSilentDrivers) {
  struct Case {
    const char* driver;
    int buffer;
    int latency;
  };
  for (const Case& c : {Case{"disk", 512, 0}, Case{"dummy", 1024, 0}, Case{"pulseaudio", 512, 512},
                        Case{"alsa", 256, 256}, Case{"pipewire", 1024, 1024}}) {
    EXPECT_EQ(engine::SdlAudioDevice::LatencyFramesFor(c.driver, c.buffer), c.latency) << c.driver;
  }
}

TEST(HandOverTest, HeardFrameIsWhatWasHandedOverBeforeEachCallbackThenRunsWithTheClock) {
  struct Case {
    int latency;  // frames between a hand-over and its first frame heard
  };
  for (const Case& c : {Case{0}, Case{kBuffer}}) {
    SCOPED_TRACE(c.latency);
    engine::SdlAudioDevice device;  // never opened: the callbacks are made here
    device.SetClockForTest(&FakeNow, c.latency);
    std::vector<float> buffer(kBuffer * 2);
    gNowNs = 1'000'000'000;
    double last = -1e18;
    for (int k = 0; k < 40; ++k) {
      const int64_t handOver = gNowNs;
      const int64_t before = engine::Mixer::Instance().framesMixed();
      device.FillAndStamp(buffer.data(), kBuffer);
      EXPECT_EQ(engine::Mixer::Instance().framesMixed(), before + kBuffer);
      if (k < 2) {
        gNowNs += kPeriodNs;
        continue;  // with a latency the first buffers are not heard yet
      }
      // At the hand-over the listener is at the new buffer's first frame (less the latency): the frames handed
      // over before it, not after.
      for (const double ms : {0.0, 2.5, 5.0, 10.0}) {
        gNowNs = handOver + int64_t(ms * 1e6);
        const double heard = device.HeardFrame();
        EXPECT_NEAR(heard, double(before - c.latency) + ms * 48.0, 1e-6) << "callback " << k << " +" << ms << " ms";
        EXPECT_GE(heard, last);
        last = heard;
      }
      // A late callback: the clock stops at the end of what was handed over, and goes on from there.
      if (k == 20 && c.latency == 0) {
        gNowNs = handOver + 3 * kPeriodNs;
        EXPECT_NEAR(device.HeardFrame(), double(before + kBuffer), 1e-6);
        last = device.HeardFrame();
        gNowNs = handOver + 3 * kPeriodNs;
        continue;
      }
      gNowNs = handOver + kPeriodNs;
    }
  }
}

}  // namespace
