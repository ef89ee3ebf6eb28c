/*
 * Buys lives through the popup and checks what each purchase does to the record, the popup's own
 * price label and the panels that open afterwards. A test sets the gold, opens the popup and calls
 * its buy handler directly, with no frames run in between. The record starts with six lives, so
 * the first price is 70000, and each purchase raises the next.
 */
#include "screens/PopupBuyLife.h"

#include "RewardsFixture.h"
#include "screens/PopupLuckyWheelReward.h"
#include "screens/PopupWarning.h"

namespace rewards_test {
namespace {

class BuyLifeTest : public RewardsTest {
 protected:
  PopupBuyLife* Open() {
    PopupBuyLife* popup = PopupBuyLife::Show();
    EXPECT_NE(popup, nullptr);
    return popup;
  }
};

// The argument is the number of lives already held, not the number after buying. The three prices
// fit lives × 20000 − 50000: for 6, 120000 − 50000 = 70000.
TEST(BuyLifePrice, RisesBy20000PerLife) {
  EXPECT_EQ(PopupBuyLife::PriceFor(6), 70000);
  EXPECT_EQ(PopupBuyLife::PriceFor(7), 90000);
  EXPECT_EQ(PopupBuyLife::PriceFor(8), 110000);
}

TEST_F(BuyLifeTest, ExactlyThePriceBuysALifeAndLeavesNoGold) {
  data->Gold = 70000;
  PopupBuyLife* popup = Open();
  EXPECT_EQ(TextOf(popup->txtGold), "70000");
  popup->ButtonBuy();
  // Read back through the store helper, so the purchase has to be saved by the handler itself.
  GameData saved = Stored();
  EXPECT_EQ(saved.Gold, 0);
  EXPECT_EQ(saved.LifeCount, 7);
  // The label moves to the price for seven lives without the popup being reopened.
  EXPECT_EQ(TextOf(popup->txtGold), "90000");
  ASSERT_TRUE(Showing(UI_PANEL::PopupLuckyWheelReward));
  auto* reward = dynamic_cast<PopupLuckyWheelReward*>(gui->GetPanel(UI_PANEL::PopupLuckyWheelReward));
  EXPECT_EQ(TextOf(reward->txtReawrd), "+1");
  EXPECT_EQ(SpriteOf(reward->imgReward), "icon_life");
  EXPECT_EQ(goldUpdates, 1);
  EXPECT_EQ(lifeUpdates, 1);
}

TEST_F(BuyLifeTest, OneGoldShortIsRefused) {
  data->Gold = 69999;
  PopupBuyLife* popup = Open();
  popup->ButtonBuy();
  EXPECT_EQ(data->Gold, 69999);
  EXPECT_EQ(data->LifeCount, 6);
  ASSERT_TRUE(Showing(UI_PANEL::PopupWarning));
  EXPECT_EQ(dynamic_cast<PopupWarning*>(gui->GetPanel(UI_PANEL::PopupWarning))->MessageText->text, "Not enough Gold!");
  EXPECT_EQ(lifeUpdates, 0);
}

TEST_F(BuyLifeTest, BuyingInARowChargesTheRisingPrice) {
  // The first three prices add up to 270000, leaving 5. The fourth life would cost 130000, so the
  // last tap must change nothing.
  data->Gold = 70000 + 90000 + 110000 + 5;
  PopupBuyLife* popup = Open();
  for (int i = 0; i < 3; ++i) popup->ButtonBuy();
  EXPECT_EQ(data->Gold, 5);
  EXPECT_EQ(data->LifeCount, 9);
  EXPECT_EQ(TextOf(popup->txtGold), "130000");
  popup->ButtonBuy();
  EXPECT_EQ(data->LifeCount, 9);
}

TEST_F(BuyLifeTest, TheMainScreenShowsTheNewLifeCount) {
  data->Gold = 70000;
  // The main screen is up before the purchase, so its counter has to follow the change while it is
  // already showing.
  GUIManager::ShowMainScreen();
  auto* main = MainScreen::Instance().get();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(TextOf(main->txtLife), "6");
  Open()->ButtonBuy();
  EXPECT_EQ(TextOf(main->txtLife), "7");
}

}  // namespace
}  // namespace rewards_test
