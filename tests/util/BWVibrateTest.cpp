/*
 * Checks that BWVibrate::Haptic reaches the platform's haptics only while the GameManager holds
 * data with Haptic switched on. A recorder installed by the fixture keeps what was played.
 */
#include "core/BWVibrate.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/EngineTestFixture.h"

using namespace engine;

namespace {

class BWVibrateTest : public EngineTest {
 protected:
  BWVibrateTest() { platform::SetHaptics(&haptics); }
  // Runs before the recorder member is destroyed, so the platform keeps no pointer to it.
  ~BWVibrateTest() override { platform::SetHaptics(nullptr); }
  RecordingHaptics haptics;
  // Placed, not started: no frame runs, so start-up never does.
  GameManager* manager = Object::Create("GameManager")->AddComponent<GameManager>();
};

TEST_F(BWVibrateTest, FollowsTheHapticsSetting) {
  manager->Data = std::make_unique<GameData>();
  manager->Data->Haptic = true;
  BWVibrate::Haptic(HapticType::Failure);
  BWVibrate::Haptic(HapticType::LightImpact);
  EXPECT_EQ(haptics.played, (std::vector<HapticType>{HapticType::Failure, HapticType::LightImpact}));

  manager->Data->Haptic = false;
  BWVibrate::Haptic(HapticType::LightImpact);
  // Still the two from before: the call with the setting off added nothing.
  EXPECT_EQ(haptics.played.size(), 2u);
}

TEST_F(BWVibrateTest, NothingBeforeTheRecordIsLoaded) {
  BWVibrate::Haptic(HapticType::LightImpact);
  EXPECT_TRUE(haptics.played.empty());
}

}  // namespace
