// Gold and lives near the top of their range: every way the game pays stops at the largest amount instead of
// overflowing into a negative saved record.

#include <functional>
#include <limits>

#include "RewardsFixture.h"
#include "screens/PopupBuyLife.h"
#include "screens/PopupDailyReward.h"
#include "screens/PopupLuckyWheel.h"
#include "screens/WinScreen.h"

namespace rewards_test {
namespace {

// The expected values are built from this limit rather than from a literal, so each starting
// amount can be set a known few coins below it.
constexpr int32_t kTop = std::numeric_limits<int32_t>::max();

// The payments are plain functions outside the fixture's class, so what they need has to be public
// here: the record is re-exported and the win steps are wrapped.
class RewardSumsTest : public RewardsTest {
 public:
  // The cases' payments reach the record through these.
  using RewardsTest::data;
  void WinFreePlay() {
    Context::Current().modePlay = MODE_PLAY::FREE_PLAY;
    Context::Current().selectedSong = KEZ_Song(1);
    Context::Current().selectedDiff = Difficult::EASY;
    // Song 1 at easy pays 200, and 6860 points add 6860 / 600 = 11, so this win is worth 211 gold.
    // That is far more than the 5 left below the limit in the two win cases.
    ASSERT_NE(WinScreen::Show(6860, 1.0f), nullptr);
  }
  WinScreen* Win() { return dynamic_cast<WinScreen*>(gui->GetPanel(UI_PANEL::WinScreen)); }
};

TEST_F(RewardSumsTest, GoldAndLivesAtTheTopStayThereWhateverPays) {
  // Each case sets both amounts, runs one payment and states both results, so a payment that
  // disturbs the other amount fails too.
  struct Case {
    const char* what;
    int32_t gold, lives;
    std::function<void(RewardSumsTest&)> pay;
    int32_t goldAfter, livesAfter;
  } cases[] = {
      {"a win banked by Main Menu", kTop - 5, 6,
       [](RewardSumsTest& t) {
         t.WinFreePlay();
         t.Win()->ButtonMainMenu();
       },
       kTop, 6},
      {"a win taken with the bonus", kTop - 5, 6,
       [](RewardSumsTest& t) {
         t.WinFreePlay();
         t.Win()->ButtonBonus();
       },
       kTop, 6},
      {"the first daily reward (gold)", kTop, 6,
       [](RewardSumsTest&) { PopupDailyReward::Show()->OnClickClaim(); }, kTop, 6},
      {"the seventh daily reward (gold and a life)", kTop - 1, kTop,
       [](RewardSumsTest& t) {
         // Six rewards already claimed makes the next claim the seventh. This has to happen inside
         // the payment because the loop sets the count back to 0 just before calling it.
         t.data->DailyRewardCount = 6;
         PopupDailyReward::Show()->OnClickClaim();
       },
       kTop, kTop},
      {"a wheel prize of gold", kTop - 1, 6, [](RewardSumsTest&) { PopupLuckyWheel::Show(false)->CompleteRotate(5); },
       kTop, 6},
      {"a wheel prize of a life", 0, kTop, [](RewardSumsTest&) { PopupLuckyWheel::Show(false)->CompleteRotate(0); }, 0,
       kTop},
  };
  for (const Case& c : cases) {
    data->Gold = c.gold;
    data->LifeCount = c.lives;
    data->DailyRewardCount = 0;
    // The last claim is put a full day (86400 seconds) before the test clock, so a claim is due in
    // each round even after an earlier case has claimed.
    data->TimeClaimDailyReward = engine::AddSeconds(clock.Now(), -86400);
    c.pay(*this);
    Seconds(1.5);
    EXPECT_EQ(data->Gold, c.goldAfter) << c.what;
    EXPECT_EQ(data->LifeCount, c.livesAfter) << c.what;
    // The live record and the stored one are checked separately, since a sum could be right in
    // memory and still be saved wrongly.
    const GameData saved = Stored();
    EXPECT_EQ(saved.Gold, c.goldAfter) << c.what << ": the saved gold";
    EXPECT_EQ(saved.LifeCount, c.livesAfter) << c.what << ": the saved lives";
    // The cases share one engine, so screens and popups are cleared and pending delays run out
    // before the next case sets its amounts.
    GUIManager::ShowMainScreen();
    while (gui->GetTopPopup()) gui->GetTopPopup()->Close();
    Seconds(3);
  }
}

TEST_F(RewardSumsTest, ALifeBoughtAtTheTopCostsTheLargestPriceAndTheLivesStopThere) {
  const int32_t topPrice = kTop - PopupBuyLife::kPriceOffset;
  EXPECT_EQ(PopupBuyLife::PriceFor(kTop), topPrice);
  // A count far below the limit already reaches the price ceiling, so the cap has to act on the
  // computed price and not just on the largest count.
  EXPECT_EQ(PopupBuyLife::PriceFor(200000), topPrice) << "a price never wraps to a negative one";
  data->Gold = kTop;
  data->LifeCount = kTop;
  PopupBuyLife::Show()->ButtonBuy();
  EXPECT_EQ(Stored().LifeCount, kTop);
  // What remains is kTop - (kTop - kPriceOffset), which is exactly kPriceOffset, so the purchase
  // is affordable and leaves gold at or above zero.
  EXPECT_EQ(Stored().Gold, kTop - topPrice);
}

}  // namespace
}  // namespace rewards_test
