/*
 * Checks the prize wheel from its static functions up to whole spins played through the popup. The
 * plain tests pin the maps from draw to segment, from turns and segment to stop angle, and from
 * milliseconds to countdown text. The fixture puts a scripted queue in place of the wheel's random
 * source, so a spin's segment and angle are known before the button is pressed. Two times are at
 * work: Seconds runs frames for the animation and the routines, while clock.Advance moves the
 * clock on which the two-hour cooldown is measured.
 */
#include "screens/PopupLuckyWheel.h"

#include <deque>

#include "RewardsFixture.h"
#include "screens/PopupBuyLife.h"
#include "screens/PopupLuckyWheelReward.h"
#include "core/PushNotificationManager.h"

namespace rewards_test {
namespace {

// Fixture for spins with a known result. A test fills draws before it presses a spin button, and
// one spin takes two values: {80, 3} means prize draw 80 and three turns.
class LuckyWheelTest : public RewardsTest {
 protected:
  // The draws the wheel will make, in order: the prize draw (0-99), then the number of turns (3-5).
  std::deque<int> draws;
  // The bounds of each request in call order, so a test can check the ranges the wheel asks for as
  // well as what it does with the answers.
  std::vector<std::pair<int, int>> asked;

  LuckyWheelTest() {
    PopupLuckyWheel::randomRange() = [this](int min, int max) {
      asked.emplace_back(min, max);
      EXPECT_FALSE(draws.empty()) << "the wheel drew more than the test scripted";
      // Calling front() on an empty deque is undefined, so after the failed check the lower bound
      // is returned. It lies in the requested range and lets the test run on.
      if (draws.empty()) return min;
      const int v = draws.front();
      draws.pop_front();
      return v;
    };
  }
  // The hook is static state that outlives the fixture, and its lambda captures this. Left in
  // place, it would let a later test call into a destroyed object.
  ~LuckyWheelTest() override { PopupLuckyWheel::randomRange() = nullptr; }

  PopupLuckyWheel* Open(bool fromBuyLife = false) {
    PopupLuckyWheel* wheel = PopupLuckyWheel::Show(fromBuyLife);
    // EXPECT and not ASSERT, because a gtest ASSERT can only be used in a function that returns
    // void.
    EXPECT_NE(wheel, nullptr);
    return wheel;
  }
  PopupLuckyWheelReward* RewardPopup() {
    return dynamic_cast<PopupLuckyWheelReward*>(gui->GetPanel(UI_PANEL::PopupLuckyWheelReward));
  }
  // The angle is read without being reduced to one turn: a stop at 780 reads as 780 and not 60, so
  // the tests also see the number of whole turns.
  float WheelAngle(PopupLuckyWheel* wheel) { return wheel->objWheel->transform.localEulerAngles.z; }
};

TEST(LuckyWheelOdds, DrawValuesMapToSegments) {
  struct Case {
    int from, to, segment;
  } cases[] = {{0, 0, 0}, {1, 9, 1}, {10, 24, 2}, {25, 44, 3}, {45, 69, 4}, {70, 99, 5}};
  // Counted by the expected segment, so the last loop checks that the table itself covers the 100
  // draws in the stated proportions, while the inner loop checks the function against the table.
  int counted[6] = {};
  for (const Case& c : cases) {
    for (int r = c.from; r <= c.to; ++r) {
      EXPECT_EQ(PopupLuckyWheel::SegmentOfDraw(r), c.segment) << r;
      ++counted[c.segment];
    }
  }
  // The odds: 1, 9, 15, 20, 25 and 30 out of 100.
  const int odds[6] = {1, 9, 15, 20, 25, 30};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(counted[k], odds[k]) << k;
}

// The stop angle is 360 degrees per turn less 60 per segment: 3 * 360 - 5 * 60 = 780, and 4 * 360
// - 2 * 60 = 1320.
TEST(LuckyWheelAngles, TurnsAndSegmentGiveTheStopAngle) {
  EXPECT_EQ(PopupLuckyWheel::TargetAngle(3, 5), 780.0f);
  EXPECT_EQ(PopupLuckyWheel::TargetAngle(5, 0), 1800.0f);
  EXPECT_EQ(PopupLuckyWheel::TargetAngle(4, 2), 1320.0f);
}

TEST(LuckyWheelCountDown, ShowsWholeHoursMinutesAndSeconds) {
  using std::chrono::milliseconds;
  EXPECT_EQ(PopupLuckyWheel::FormatCountDown(milliseconds(7200000)), "02:00:00");
  // 3723.999 seconds: the fraction is dropped and not rounded up, which leaves 1 hour, 2 minutes
  // and 3 seconds.
  EXPECT_EQ(PopupLuckyWheel::FormatCountDown(milliseconds(3723999)), "01:02:03");
  EXPECT_EQ(PopupLuckyWheel::FormatCountDown(milliseconds(1000)), "00:00:01");
  // Hours do not wrap at a day, so 26 hours stay 26.
  EXPECT_EQ(PopupLuckyWheel::FormatCountDown(milliseconds((26 * 3600 + 5) * 1000LL)), "26:00:05");
}

// Uses the base fixture on purpose: LuckyWheelTest would install its scripted hook, and the seed
// would then have no effect on the draws. Thirty draws make it very unlikely that two seeds give
// the same list by chance.
TEST_F(RewardsTest, LuckyWheelSeededDrawsRepeat) {
  PopupLuckyWheel* wheel = PopupLuckyWheel::Show(false);
  ASSERT_NE(wheel, nullptr);
  auto drawSome = [wheel] {
    std::vector<int> out;
    for (int i = 0; i < 30; ++i) out.push_back(wheel->GetRewardType());
    return out;
  };
  PopupLuckyWheel::SeedRandom(7);
  const std::vector<int> first = drawSome();
  PopupLuckyWheel::SeedRandom(7);
  EXPECT_EQ(drawSome(), first);
  PopupLuckyWheel::SeedRandom(8);
  EXPECT_NE(drawSome(), first);
}

TEST_F(LuckyWheelTest, FreeSpinLandsTheDrawnSegmentAndPaysIt) {
  PopupLuckyWheel* wheel = Open();
  EXPECT_TRUE(Shown(wheel->btnFree));
  EXPECT_FALSE(Shown(wheel->btnCountDown));
  draws = {80, 3};  // segment 5 (200 gold), three turns
  wheel->ButtonFree();
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 99}, {3, 5}}), asked);
  // The spin is spent before the wheel turns, and every button is locked while it turns.
  EXPECT_EQ(Stored().TimeLuckyWheel, clock.Now());
  EXPECT_FALSE(wheel->btnClose->interactable);
  EXPECT_FALSE(wheel->btnExtraSpin->interactable);
  // Halfway through the spin: the angle is between start and target and nothing is paid yet. The
  // next 1.6 s bring the total to 3.1 s, by which time the wheel has stopped.
  Seconds(1.5);
  EXPECT_GT(WheelAngle(wheel), 0.0f);
  EXPECT_LT(WheelAngle(wheel), 780.0f);
  EXPECT_EQ(data->Gold, 0);
  Seconds(1.6);
  EXPECT_FLOAT_EQ(WheelAngle(wheel), 780.0f);
  EXPECT_EQ(Stored().Gold, 200);
  ASSERT_TRUE(Showing(UI_PANEL::PopupLuckyWheelReward));
  EXPECT_EQ(TextOf(RewardPopup()->txtReawrd), "+200");
  EXPECT_EQ(SpriteOf(RewardPopup()->imgReward), "icon_gold");
  EXPECT_EQ(goldUpdates, 1);
  // Half a second after the stop the buttons come back, now with the countdown in place of the free spin.
  EXPECT_FALSE(wheel->btnClose->interactable);
  Seconds(0.6);
  EXPECT_TRUE(wheel->btnClose->interactable);
  EXPECT_FALSE(Shown(wheel->btnFree));
  EXPECT_TRUE(Shown(wheel->btnCountDown));
}

TEST_F(LuckyWheelTest, SegmentZeroIsALifeAndNoGold) {
  PopupLuckyWheel* wheel = Open();
  draws = {0, 5};
  wheel->ButtonExtraSpin();
  Seconds(3.1);
  EXPECT_FLOAT_EQ(WheelAngle(wheel), 1800.0f);
  EXPECT_EQ(data->LifeCount, 7);
  EXPECT_EQ(data->Gold, 0);
  EXPECT_EQ(lifeUpdates, 1);
  EXPECT_EQ(goldUpdates, 1) << "the gold relay fires after a life too";
  EXPECT_EQ(TextOf(RewardPopup()->txtReawrd), "+1");
  EXPECT_EQ(SpriteOf(RewardPopup()->imgReward), "icon_life");
}

TEST_F(LuckyWheelTest, TheFreeSpinReturnsOnlyAfterMoreThanTwoHours) {
  data->TimeLuckyWheel = engine::AddSeconds(clock.Now(), -7200);
  PopupLuckyWheel* wheel = Open();
  EXPECT_TRUE(Shown(wheel->btnCountDown)) << "exactly two hours is still cooling down";
  EXPECT_FALSE(Shown(wheel->btnFree));
  // One second past the limit, 7201 s since the last spin. The frames that follow give the open
  // popup's countdown a tick in which to notice it.
  clock.Advance(1);
  Seconds(1.05);
  EXPECT_TRUE(Shown(wheel->btnFree)) << "the countdown ends by itself";
  EXPECT_FALSE(Shown(wheel->btnCountDown));
}

TEST_F(LuckyWheelTest, TheCountdownTicksOnTheTrustedClock) {
  data->TimeLuckyWheel = engine::AddSeconds(clock.Now(), -3600);
  PopupLuckyWheel* wheel = Open();
  EXPECT_EQ(TextOf(wheel->txtCountDown), "01:00:00");
  clock.Advance(61);
  Seconds(1.05);
  // 3600 + 61 = 3661 s have passed, so 7200 - 3661 = 3539 s remain, which is 58:59.
  EXPECT_EQ(TextOf(wheel->txtCountDown), "00:58:59");
}

TEST_F(LuckyWheelTest, ExtraSpinDuringTheCooldownLeavesItAlone) {
  const engine::DateTime lastSpin = engine::AddSeconds(clock.Now(), -1800);
  data->TimeLuckyWheel = lastSpin;
  PopupLuckyWheel* wheel = Open();
  draws = {50, 4};  // segment 4: 500 gold
  wheel->ButtonExtraSpin();
  Seconds(3.7);
  EXPECT_EQ(data->Gold, 500);
  EXPECT_EQ(data->TimeLuckyWheel, lastSpin);
  EXPECT_TRUE(Shown(wheel->btnCountDown));
  EXPECT_EQ(TextOf(wheel->txtCountDown), "01:30:00");
}

TEST_F(LuckyWheelTest, ASpinReplacesTheWheelReminder) {
  PopupLuckyWheel* wheel = Open();
  draws = {30, 3, 30, 3};
  wheel->ButtonExtraSpin();
  Seconds(3.7);
  clock.Advance(600);
  wheel->ButtonExtraSpin();
  Seconds(3.7);
  std::vector<engine::LocalNotification> wheelReminders;
  for (const auto& n : notifications.Pending(clock.Now())) {
    if (n.text == PushNotificationManager::kLuckyWheelText) wheelReminders.push_back(n);
  }
  ASSERT_EQ(wheelReminders.size(), 1u);
  // Only the second spin's reminder may be left. The first was due 600 s earlier, and running
  // frames does not move this clock, so Now() is still the moment of the second spin.
  EXPECT_EQ(wheelReminders[0].fireTime, engine::AddSeconds(clock.Now(), 7200));
  EXPECT_EQ(Stored().AndroidPNIndexes.at(PushNotificationType::LUCKY_WHEEL), wheelReminders[0].id);
}

TEST_F(LuckyWheelTest, NoReminderWhileNotificationsAreDisabled) {
  data->EnablePN = false;
  PopupLuckyWheel* wheel = Open();
  draws = {30, 3};
  wheel->ButtonFree();
  Seconds(3.7);
  // Draw 30 falls in segment 3, which pays 1000, so the spin itself works as usual without a
  // reminder.
  EXPECT_EQ(data->Gold, 1000);
  EXPECT_TRUE(notifications.scheduled().empty());
  EXPECT_EQ(data->AndroidPNIndexes.count(PushNotificationType::LUCKY_WHEEL), 0u);
}

TEST_F(LuckyWheelTest, ClosingTheWheelOpenedFromTheLivesPopupReopensIt) {
  PopupBuyLife::Show();
  dynamic_cast<PopupBuyLife*>(gui->GetPanel(UI_PANEL::PopupBuyLife))->ButtonGetMore();
  // Gives the closing transition time to end; a popup still fading out counts as showing.
  Frames(30);
  EXPECT_FALSE(Showing(UI_PANEL::PopupBuyLife));
  PopupLuckyWheel* wheel = dynamic_cast<PopupLuckyWheel*>(gui->GetPanel(UI_PANEL::PopupLuckyWheel));
  ASSERT_NE(wheel, nullptr);
  EXPECT_TRUE(wheel->isBackShowBuyLife);
  wheel->btnClose->Click();
  EXPECT_TRUE(Showing(UI_PANEL::PopupBuyLife));
  Frames(30);
  // Opened from the main screen, closing it opens nothing.
  gui->GetPanel(UI_PANEL::PopupBuyLife)->Close();
  Frames(30);
  wheel = Open(false);
  wheel->btnClose->Click();
  Frames(30);
  EXPECT_FALSE(Showing(UI_PANEL::PopupBuyLife));
  EXPECT_FALSE(Showing(UI_PANEL::PopupLuckyWheel));
}

}  // namespace
}  // namespace rewards_test
