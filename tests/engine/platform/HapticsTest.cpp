#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

TEST(HapticSequencer, FiresEachPulseOnceWhenItIsDue) {
  const auto pattern = HapticPattern(HapticType::Failure);
  // The test reads pattern[1] below, so it stops here if there is no second pulse.
  ASSERT_GT(pattern.size(), 1u);
  HapticSequencer seq;
  std::vector<uint32_t> fired;
  auto record = [&fired](const HapticPulse& p) { fired.push_back(p.startMs); };
  seq.Start(HapticType::Failure, 1000);
  seq.Pump(1000, record);
  EXPECT_EQ(fired, std::vector<uint32_t>{pattern[0].startMs});
  seq.Pump(1000, record);
  EXPECT_EQ(fired.size(), 1u);
  // Pulse times count from the start time: one at 120 ms would be due at 1120, and this would pump
  // at 1119, one millisecond too early.
  seq.Pump(1000 + pattern[1].startMs - 1, record);
  EXPECT_EQ(fired.size(), 1u);
  seq.Pump(100000, record);  // a late frame fires everything left, in order
  std::vector<uint32_t> all;
  for (const HapticPulse& p : pattern) all.push_back(p.startMs);
  EXPECT_EQ(fired, all);
  EXPECT_TRUE(seq.idle());
}

TEST(HapticSequencer, ANewPatternReplacesWhatIsLeft) {
  HapticSequencer seq;
  int fired = 0;
  auto count = [&fired](const HapticPulse&) { ++fired; };
  seq.Start(HapticType::Failure, 0);
  seq.Pump(0, count);
  seq.Start(HapticType::LightImpact, 10);
  seq.Pump(10000, count);
  // The 1 is the first Failure pulse, fired before the switch. The rest of that pattern is
  // dropped, though the late pump would have reached it.
  EXPECT_EQ(fired, 1 + int(HapticPattern(HapticType::LightImpact).size()));
}

TEST(HapticPattern, EveryKindHasPulsesInStartOrder) {
  const HapticType kinds[] = {HapticType::Selection,   HapticType::Success,      HapticType::Warning,
                              HapticType::Failure,     HapticType::LightImpact,  HapticType::MediumImpact,
                              HapticType::HeavyImpact};
  for (HapticType k : kinds) {
    SCOPED_TRACE(int(k));
    const auto p = HapticPattern(k);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].startMs, 0u);
    for (size_t i = 0; i < p.size(); ++i) {
      EXPECT_GT(p[i].lengthMs, 0u);
      EXPECT_GT(p[i].strength, 0);
      EXPECT_LE(p[i].strength, 1);
      if (i > 0) {
        // Touching is allowed: a pulse may start in the very millisecond the previous one ends.
        EXPECT_GE(p[i].startMs, p[i - 1].startMs + p[i - 1].lengthMs);  // pulses do not overlap
      }
    }
  }
}

TEST(Haptics, StandInIsSilentAndAnInstalledOneIsUsed) {
  RecordingHaptics rec;
  platform::SetHaptics(&rec);
  platform::HapticDevice().Play(HapticType::Success);
  // The device is held by pointer and rec is a local, so it has to be uninstalled before the test
  // returns.
  platform::SetHaptics(nullptr);
  platform::HapticDevice().Play(HapticType::Failure);  // the stand-in: goes nowhere
  EXPECT_EQ(rec.played, std::vector<HapticType>{HapticType::Success});
}

}  // namespace
