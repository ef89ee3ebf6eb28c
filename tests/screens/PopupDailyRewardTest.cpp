/*
 * Claims daily rewards under a clock the tests move by hand, and checks the record, the seven
 * cells and the popups that answer a claim. The claim date decides whether a claim is allowed,
 * while the number of claims made decides which cell and reward come next. After moving the clock
 * a test calls Init so that the popup looks at the new date, then taps the current cell and closes
 * the reward popup before going on. The first seven claims mix gold and lives; later ones pay gold
 * only, in a repeating run of seven amounts.
 */
#include "screens/PopupDailyReward.h"

#include <functional>
#include <iterator>

#include "RewardsFixture.h"
#include "screens/DailyRewardItem.h"
#include "screens/PopupLuckyWheelReward.h"
#include "screens/PopupWarning.h"

namespace rewards_test {
namespace {

class DailyRewardTest : public RewardsTest {
 protected:
  PopupDailyReward* Open() {
    PopupDailyReward* popup = PopupDailyReward::Show();
    EXPECT_NE(popup, nullptr);
    return popup;
  }
  // Taps the current cell's claim button, as a finger would.
  void TapCurrent(PopupDailyReward* popup) { popup->lsRewardItem[size_t(popup->indexClaimed)]->btnClaim->Click(); }
  // Does nothing to a popup that is not showing, but runs the 30 frames either way so that a
  // closing panel can finish before the next tap.
  void CloseRewardPopup() {
    if (Showing(UI_PANEL::PopupLuckyWheelReward)) gui->GetPanel(UI_PANEL::PopupLuckyWheelReward)->Close();
    Frames(30);
  }
  PopupLuckyWheelReward* RewardPopup() {
    return dynamic_cast<PopupLuckyWheelReward*>(gui->GetPanel(UI_PANEL::PopupLuckyWheelReward));
  }
  // Claims once a day for `days` days, starting tomorrow.
  void ClaimDays(PopupDailyReward* popup, int days) {
    for (int d = 0; d < days; ++d) {
      // The clock moves before the first claim as well, so a day already claimed does not block
      // it. Init must follow the move, and the reward popup is closed so the next claim starts
      // without it.
      clock.Advance(86400);
      popup->Init();
      TapCurrent(popup);
      CloseRewardPopup();
    }
  }
};

TEST(DailyRewardClaimable, CalendarDatesAreCompared) {
  struct Case {
    const char* last;
    const char* now;
    bool canClaim;
  } cases[] = {
      {"2026-12-22T23:59:00", "2026-12-23T00:01:00", true},
      {"2026-12-22T00:01:00", "2026-12-22T23:59:00", false},
      {"2025-12-22T10:00:00", "2026-12-22T10:00:00", true},  // same day number a year later
      {"2024-02-29T10:00:00", "2025-03-01T09:00:00", true},  // across a leap day
      {"2026-12-31T12:00:00", "2027-01-01T12:00:00", true},
      {"2026-12-23T12:00:00", "2026-12-22T12:00:00", false},  // a clock set back a day
  };
  // Only the calendar date counts, not the hours passed: two minutes across midnight allow a
  // claim, while almost 24 hours within one date do not. An earlier date than the last claim is
  // refused too.
  for (const Case& c : cases) EXPECT_EQ(PopupDailyReward::CanClaimAt(At(c.last), At(c.now)), c.canClaim) << c.now;
}

TEST_F(DailyRewardTest, FirstClaimPays2500AndMarksTheDay) {
  PopupDailyReward* popup = Open();
  EXPECT_TRUE(popup->canClaim);
  EXPECT_TRUE(Shown(popup->lsRewardItem[0]->objActive));
  EXPECT_FALSE(Shown(popup->lsRewardItem[0]->objClaimed));
  TapCurrent(popup);
  EXPECT_EQ(Stored().Gold, 2500);
  EXPECT_EQ(Stored().DailyRewardCount, 1);
  EXPECT_EQ(goldUpdates, 1);
  ASSERT_TRUE(Showing(UI_PANEL::PopupLuckyWheelReward));
  EXPECT_EQ(TextOf(RewardPopup()->txtReawrd), "+2500");
  EXPECT_EQ(SpriteOf(RewardPopup()->imgReward), "icon_gold");
  EXPECT_FALSE(Shown(RewardPopup()->obj2Reward));
  // Redrawn: the day just claimed is ticked and nothing glows until tomorrow.
  EXPECT_FALSE(popup->canClaim);
  EXPECT_TRUE(Shown(popup->lsRewardItem[0]->objClaimed));
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(Shown(popup->lsRewardItem[size_t(i)]->objActive)) << i;
}

TEST_F(DailyRewardTest, TheFooterAsksForATapOnlyWhileADayGlows) {
  PopupDailyReward* popup = Open();
  const engine::Object* footer = popup->object().Find("Root/groupBox/txtFooter");
  ASSERT_NE(footer, nullptr);
  // Counts the glowing cells rather than stopping at the first, so two glowing at once would show
  // up as a mismatch.
  const auto glowing = [&] {
    int n = 0;
    for (const auto& cell : popup->lsRewardItem) n += Shown(cell->objActive);
    return n;
  };
  // Open to claim; claimed; the next day; a later run's first day claimed; reopened that same day.
  const std::function<void()> steps[] = {
      [] {},
      [&] { TapCurrent(popup); CloseRewardPopup(); },
      [&] { clock.Advance(86400); popup->Init(); },
      [&] { ClaimDays(popup, 7); },
      [&] { popup->Close(); Frames(30); popup = Open(); },
  };
  // The steps build on each other and must run in this order. One claim is made before the fourth
  // step, whose seven bring the total to eight, the first day of the second run.
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i]();
    // Checks both directions: the footer is shown with exactly one glowing day and hidden
    // otherwise.
    EXPECT_EQ(footer->activeInHierarchy(), glowing() == 1) << "step " << i << ", days glowing: " << glowing();
  }
}

TEST_F(DailyRewardTest, ASecondTapTheSameDayIsRefused) {
  PopupDailyReward* popup = Open();
  TapCurrent(popup);
  CloseRewardPopup();
  // The index is read again for this tap, so it goes to whichever cell the popup now holds as
  // current. The refusal must leave gold and count as the first claim set them.
  TapCurrent(popup);
  EXPECT_EQ(data->Gold, 2500);
  EXPECT_EQ(data->DailyRewardCount, 1);
  ASSERT_TRUE(Showing(UI_PANEL::PopupWarning));
  EXPECT_EQ(dynamic_cast<PopupWarning*>(gui->GetPanel(UI_PANEL::PopupWarning))->MessageText->text,
            "Please comeback tomorrow!");
}

TEST_F(DailyRewardTest, OnlyTheCurrentCellTakesTheTap) {
  PopupDailyReward* popup = Open();
  // A cell further on is tapped while a claim is open, so its refusal comes from its position and
  // not from the date.
  popup->lsRewardItem[3]->btnClaim->Click();
  EXPECT_EQ(data->DailyRewardCount, 0);
  TapCurrent(popup);
  CloseRewardPopup();
  clock.Advance(86400);
  popup->Init();
  // A claim is open again after the day change, yet the cell already paid must not take it; the
  // count stays at 1.
  popup->lsRewardItem[0]->btnClaim->Click();  // yesterday's cell
  EXPECT_EQ(data->DailyRewardCount, 1);
}

TEST_F(DailyRewardTest, ClaimsAtOneMinuteToMidnightAndOneMinutePast) {
  // The two claims are two minutes apart but fall on different dates, so both must pay.
  clock.Set(At("2026-12-22T23:59:00"));
  PopupDailyReward* popup = Open();
  TapCurrent(popup);
  CloseRewardPopup();
  clock.Set(At("2026-12-23T00:01:00"));
  popup->Init();
  TapCurrent(popup);
  EXPECT_EQ(data->DailyRewardCount, 2);
  EXPECT_EQ(data->LifeCount, 7) << "the second claim is a life";
  EXPECT_EQ(data->Gold, 2500) << "and no gold";
}

TEST_F(DailyRewardTest, TheFirstWeekMixesGoldAndLives) {
  PopupDailyReward* popup = Open();
  // Cells drawn for the first run.
  const char* amounts[] = {"2500", "1", "5000", "10000", "20000", "30000", "50000"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(TextOf(popup->lsRewardItem[size_t(i)]->txtDay), "Day " + std::to_string(i + 1));
    EXPECT_EQ(TextOf(popup->lsRewardItem[size_t(i)]->txtReward), amounts[i]);
    EXPECT_EQ(SpriteOf(popup->lsRewardItem[size_t(i)]->imgReward), i == 1 ? "icon_life" : "icon_gold");
  }
  EXPECT_TRUE(Shown(popup->objRewardLifeDay7));

  struct Step {
    int gold;
    // Running totals after each claim, not the amounts paid. Day 2 adds a life and no gold, so
    // gold stays at 2500 and lives go from 6 to 7; day 7 adds 50000 and a life, giving 117500 and
    // 8.
    int lives;
  } expected[] = {{2500, 6}, {2500, 7}, {7500, 7}, {17500, 7}, {37500, 7}, {67500, 7}, {117500, 8}};
  // Day 1 is claimed on the starting date, without moving the clock; the loop then covers days 2
  // to 7.
  TapCurrent(popup);
  CloseRewardPopup();
  EXPECT_EQ(data->Gold, expected[0].gold);
  for (int day = 1; day < 7; ++day) {
    // Day 7 is played out by hand because ClaimDays closes the reward popup, and its contents have
    // to be read while it is open.
    if (day == 6) {
      clock.Advance(86400);
      popup->Init();
      TapCurrent(popup);
      // The seventh shows the gold with the life beside it, and refreshes lives before gold.
      EXPECT_EQ(TextOf(RewardPopup()->txtReawrd), "+50000");
      EXPECT_TRUE(Shown(RewardPopup()->obj2Reward));
      CloseRewardPopup();
    } else {
      ClaimDays(popup, 1);
    }
    EXPECT_EQ(data->Gold, expected[day].gold) << "day " << day + 1;
    EXPECT_EQ(data->LifeCount, expected[day].lives) << "day " << day + 1;
  }
}

TEST_F(DailyRewardTest, AfterTheFirstWeekDaysRunOnWithGoldOnly) {
  PopupDailyReward* popup = Open();
  TapCurrent(popup);
  CloseRewardPopup();
  // With the claim above this makes seven, which completes the first run.
  ClaimDays(popup, 6);
  // Claimed today: days 8-14 shown, none ticked, none glowing, no extra life.
  EXPECT_EQ(data->DailyRewardCount, 7);
  // The cells already show the coming run although its first day cannot be claimed until tomorrow.
  // The amounts rise by 5000 a cell, from 5000 on day 8 to 35000 on day 14.
  for (int i = 0; i < 7; ++i) {
    DailyRewardItem* cell = popup->lsRewardItem[size_t(i)].get();
    EXPECT_EQ(TextOf(cell->txtDay), "Day " + std::to_string(8 + i));
    EXPECT_EQ(TextOf(cell->txtReward), std::to_string(5000 * (i + 1)));
    EXPECT_EQ(SpriteOf(cell->imgReward), "icon_gold");
    EXPECT_FALSE(Shown(cell->objClaimed)) << i;
    EXPECT_FALSE(Shown(cell->objActive)) << i;
  }
  EXPECT_FALSE(Shown(popup->objRewardLifeDay7));

  // Taken after the first run, whose two lives are already in it, so any life paid on days 8 to 15
  // would break the last check.
  const int lives = data->LifeCount;
  int gold = data->Gold;
  ClaimDays(popup, 1);
  EXPECT_EQ(data->Gold - gold, 5000) << "day 8";
  gold = data->Gold;
  ClaimDays(popup, 6);
  // Six claims bring 135000 together, the rest of the run after day 8.
  EXPECT_EQ(data->Gold - gold, 10000 + 15000 + 20000 + 25000 + 30000 + 35000) << "days 9-14";
  gold = data->Gold;
  ClaimDays(popup, 1);
  // The amounts start over at 5000 while the day numbers keep counting.
  EXPECT_EQ(data->Gold - gold, 5000) << "day 15";
  EXPECT_EQ(TextOf(popup->lsRewardItem[0]->txtDay), "Day 15");
  EXPECT_EQ(data->LifeCount, lives);
}

TEST_F(DailyRewardTest, SkippedDaysDoNotSkipCells) {
  PopupDailyReward* popup = Open();
  TapCurrent(popup);
  CloseRewardPopup();
  clock.Advance(86400 * 5);
  popup->Init();
  // Five days have passed with one claim made, so the second cell is current, not the sixth. Its
  // reward is the life, which takes the count from 6 to 7.
  EXPECT_EQ(popup->indexClaimed, 1);
  TapCurrent(popup);
  EXPECT_EQ(data->LifeCount, 7);
}

}  // namespace
}  // namespace rewards_test
