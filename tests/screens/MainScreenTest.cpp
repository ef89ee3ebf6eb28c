/*
 * Checks the main screen: its two notification badges, its gold and life labels, and what each
 * button opens, plays and selects. The tests change the record, the fixture's clock or the network
 * state, then trigger an update by calling the screen, sending an event or showing it again. The
 * labels follow events only while the screen is shown; a later show catches up with whatever
 * changed meanwhile. The closing tests cover the hook through which the panel manager returns
 * here.
 */
#include <gtest/gtest.h>

#include "MenuScreensFixture.h"
#include "screens/FreePlayScreen.h"
#include "screens/MainScreen.h"
#include "screens/PopupWarning.h"
#include "screens/StoryModeScreen.h"

using namespace menus_test;

namespace {

class MainScreenTest : public MenuTest {
 protected:
  MainScreen* Open() {
    MainScreen* screen = MainScreen::Show();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
};

// Dereferences the parse result without a check, so pass only literals that are valid ISO 8601.
engine::DateTime When(const char* iso) { return *engine::ParseIso8601(iso); }

// Day 64 is 4 March in a leap year (31 + 29 + 4) and 5 March in a common one (31 + 28 + 5). The
// badge table further down uses this pair.
TEST(MainScreenDays, DayOfYearCountsFromTheFirstOfJanuaryInLeapAndCommonYears) {
  struct Case {
    const char* when;
    int day;
  } cases[] = {
      {"2026-01-01T00:00:00", 1},   {"2026-12-31T23:59:59", 365}, {"2024-12-31T12:00:00", 366},
      {"2024-03-04T08:00:00", 64},  {"2025-03-05T08:00:00", 64},  {"0001-01-01T00:00:00", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MainScreen::DayOfYear(When(c.when)), c.day) << c.when;
}

// The limit is strict: 7200 seconds gives no badge, 7201 does. The clock stands still and the spin
// is moved back instead.
TEST_F(MainScreenTest, LuckyBadgeAppearsOnlyOnceMoreThanTwoHoursHavePassed) {
  struct Case {
    double secondsSinceSpin;
    bool badge;
  } cases[] = {{0, false}, {7199, false}, {7200, false}, {7201, true}, {86400, true}};
  MainScreen* screen = Open();
  for (const Case& c : cases) {
    Data().TimeLuckyWheel = engine::AddSeconds(clock.Now(), -c.secondsSinceSpin);
    screen->UpdateNotification();
    EXPECT_EQ(screen->notiLucky->activeSelf(), c.badge) << c.secondsSinceSpin << " s after the spin";
  }
  // A record that never spun: the badge is up.
  Data().TimeLuckyWheel = engine::MinDateTime();
  screen->UpdateNotification();
  EXPECT_TRUE(screen->notiLucky->activeSelf());
}

// The badge needs a calendar date later than that of the claim, and a clock not behind
// latestTrusted. Neither elapsed time nor day of the year will do: two minutes across midnight
// count, and day 64 a year later is not the same day. The last row has a new date but is an hour
// behind latestTrusted, so it stays off.
TEST_F(MainScreenTest, DailyBadgeComparesCalendarDatesAndNeedsATrustedClock) {
  struct Case {
    const char* claimed;
    const char* now;
    const char* latestTrusted;
    bool badge;
  } cases[] = {
      {"2026-12-22T00:00:01", "2026-12-22T23:59:59", "2026-12-22T00:00:01", false},  // claimed earlier today
      {"2026-12-21T23:59:00", "2026-12-22T00:01:00", "2026-12-21T23:59:00", true},   // two minutes, but another day
      {"2024-03-04T10:00:00", "2025-03-04T10:00:00", "2024-03-04T10:00:00", true},   // day 64, a year later
      {"2024-03-04T10:00:00", "2025-03-05T10:00:00", "2024-03-04T10:00:00", true},   // day 64 of the next year
      {"2025-12-31T10:00:00", "2026-01-01T10:00:00", "2025-12-31T10:00:00", true},   // day 365 and day 1
      {"0001-01-01T00:00:00", "2026-12-22T10:00:00", "0001-01-01T00:00:00", true},   // never claimed
      {"2026-12-22T10:00:00", "2026-12-21T10:00:00", "2026-12-22T10:00:00", false},  // the clock set back a day
      {"2026-12-21T10:00:00", "2026-12-22T10:00:00", "2026-12-22T11:00:00", false},  // behind what it showed before
  };
  MainScreen* screen = Open();
  for (const Case& c : cases) {
    Data().TimeClaimDailyReward = When(c.claimed);
    Data().TimeLatestTrusted = When(c.latestTrusted);
    clock.Set(When(c.now));
    screen->UpdateNotification();
    EXPECT_EQ(screen->notiLogin->activeSelf(), c.badge) << c.claimed << " -> " << c.now;
  }
}

// Gold counts up to its new value in about a second, so it is between 1200 and 1700 after 0.5 s
// and exact after 1.1 s. Lives jump straight to theirs.
TEST_F(MainScreenTest, ShowSetsGoldAndLivesAndTheRelaysFollowThemWhileShown) {
  Data().Gold = 1200;
  Data().LifeCount = 4;
  MainScreen* screen = Open();
  EXPECT_EQ(screen->txtGold->text, "1200");
  EXPECT_EQ(screen->txtLife->text, "4");

  Data().Gold = 1700;
  events->OnUpdateGold.Dispatch();
  Seconds(0.5);
  const int halfway = std::stoi(screen->txtGold->text);
  EXPECT_GT(halfway, 1200);
  EXPECT_LT(halfway, 1700);
  Seconds(0.6);
  EXPECT_EQ(screen->txtGold->text, "1700");

  Data().LifeCount = 9;
  events->OnUpdateLife.Dispatch();
  EXPECT_EQ(screen->txtLife->text, "9");  // at once
}

// The labels keep 1200 and 6 although both events are sent, because the screen is covered. Going
// back reads the record afresh, with no further event.
TEST_F(MainScreenTest, ChangesWhileAnotherScreenIsShownWaitForTheNextShow) {
  Data().Gold = 1200;
  MainScreen* screen = Open();
  StoryModeScreen::Show();
  Data().Gold = 300;
  Data().LifeCount = 2;
  events->OnUpdateGold.Dispatch();
  events->OnUpdateLife.Dispatch();
  Seconds(1.2);
  EXPECT_EQ(screen->txtGold->text, "1200");
  EXPECT_EQ(screen->txtLife->text, "6");

  gui->GoBackLastScreen();  // through the hook the main screen registered
  EXPECT_EQ(CurrentScreen(), UI_PANEL::MainScreen);
  EXPECT_EQ(screen->txtGold->text, "300");
  EXPECT_EQ(screen->txtLife->text, "2");
  // Listening again, once: one relay gives one count-up to the new value.
  Data().Gold = 500;
  events->OnUpdateGold.Dispatch();
  Seconds(1.1);
  EXPECT_EQ(screen->txtGold->text, "500");
  // A show that added a listener without the hide having removed the old one would leave two here.
  EXPECT_EQ(events->OnUpdateGold.listenerCount(), 1u);
}

// Mode, song and difficulty start at values other than the expected ones, so each must be set by
// the button and none can match by being left over.
TEST_F(MainScreenTest, EndlessStartsTheFirstSongAtEasyAfterItsSoundAndStopsTheMenuMusic) {
  Context::Current().modePlay = MODE_PLAY::STORY_MODE;
  Context::Current().selectedSong = KEZ_Song(3);
  Context::Current().selectedDiff = Difficult::HARD;
  MainScreen* screen = Open();
  Frames(2);
  ASSERT_TRUE(audio->bgMusic->isPlaying());
  ClearSounds();

  ASSERT_TRUE(Tap(screen->object(), "Root/btnEndless"));
  EXPECT_EQ(Context::Current().modePlay, MODE_PLAY::ENDLESS_MODE);
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song::Tutorial);
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::EASY);
  EXPECT_EQ(CurrentScreen(), UI_PANEL::PlayScreen);
  EXPECT_EQ(startPlays, 1);
  // CONFIRM is already recorded when play begins, so the sound comes before the start.
  EXPECT_EQ(soundsAtStart, std::vector<TYPE_SOUND>{TYPE_SOUND::CONFIRM});
  EXPECT_FALSE(audio->bgMusic->isPlaying());
}

// Each button is tapped twice, first offline and then online. Offline it shows only the warning,
// with no touch sound; online the same tap plays TOUCH and opens the popup.
TEST_F(MainScreenTest, RewardAndWheelNeedTheNetworkAndStaySilentWithoutIt) {
  struct Case {
    const char* button;
    UI_PANEL popup;
  } cases[] = {{"Root/OnClickReward", UI_PANEL::PopupDailyReward}, {"Root/OnClickLucky", UI_PANEL::PopupLuckyWheel}};
  MainScreen* screen = Open();
  for (const Case& c : cases) {
    // Closes the popup the previous case left open, so that the warning checked below is the top
    // one.
    gui->DismissTopPopup();
    Seconds(1);
    network.Set(false);
    ClearSounds();
    ASSERT_TRUE(Tap(screen->object(), c.button)) << c.button;
    EXPECT_EQ(TopPopup(), UI_PANEL::PopupWarning) << c.button;
    auto* warning = dynamic_cast<PopupWarning*>(gui->GetTopPopup());
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->MessageText->text, "No Internet!");
    EXPECT_TRUE(Sounds().empty()) << c.button;
    // The warning goes by itself after 2 seconds.
    Seconds(2.6);
    EXPECT_FALSE(warning->object().activeSelf()) << c.button;

    network.Set(true);
    ClearSounds();
    ASSERT_TRUE(Tap(screen->object(), c.button));
    EXPECT_EQ(TopPopup(), c.popup) << c.button;
    EXPECT_EQ(Sounds(), std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH}) << c.button;
    EXPECT_EQ(CurrentScreen(), UI_PANEL::MainScreen) << "popups open above the main screen";
  }
}

TEST_F(MainScreenTest, EachButtonOpensItsScreenOrPopup) {
  struct Case {
    const char* button;
    UI_PANEL screen;
    UI_PANEL popup;
    TYPE_SOUND sound;
    bool hot;
  } cases[] = {
      {"Root/OnClickFreePlay", UI_PANEL::FreePlayScreen, UI_PANEL::NONE, TYPE_SOUND::CONFIRM, false},
      {"Root/OnClickTopHit", UI_PANEL::FreePlayScreen, UI_PANEL::NONE, TYPE_SOUND::CONFIRM, true},
      {"Root/OnClickStory", UI_PANEL::StoryModeScreen, UI_PANEL::NONE, TYPE_SOUND::CONFIRM, false},
      {"Root/groupLife/OnClickBuyLife", UI_PANEL::MainScreen, UI_PANEL::PopupBuyLife, TYPE_SOUND::TOUCH, false},
      {"Root/OnClickSetting", UI_PANEL::MainScreen, UI_PANEL::PopupSetting, TYPE_SOUND::TOUCH, false},
  };
  for (const Case& c : cases) {
    // Starts from the opposite of the expected value, so the check on IsHot passes only if the
    // button wrote it. Free play and top hits open the same screen and differ in this flag alone.
    Context::Current().IsHot = !c.hot;
    MainScreen* screen = Open();
    ClearSounds();
    ASSERT_TRUE(Tap(screen->object(), c.button)) << c.button;
    EXPECT_EQ(CurrentScreen(), c.screen) << c.button;
    EXPECT_EQ(TopPopup(), c.popup) << c.button;
    EXPECT_EQ(Sounds(), std::vector<TYPE_SOUND>{c.sound}) << c.button;
    if (c.screen == UI_PANEL::FreePlayScreen) {
      EXPECT_EQ(Context::Current().IsHot, c.hot) << c.button;
      EXPECT_EQ(dynamic_cast<FreePlayScreen*>(gui->GetCurrentScreen())->isHot, c.hot);
    }
    gui->DismissTopPopup();
    Seconds(1);
  }
}

}  // namespace

namespace {

// The frame after Destroy lets the manager go before the hook is called, and the error list is
// emptied so that the single error counted comes from the hook. The hook must not create a new
// manager to do its work.
TEST_F(MainScreenTest, TheHookWithoutAPanelManagerIsReportedAndMakesNone) {
  engine::Destroy(&gui->object());
  Frames(1);
  errors.clear();
  GUIManager::ShowMainScreen();
  EXPECT_EQ(engine.FindObjectOfType<GUIManager>(), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("MainScreen.Show()"), std::string::npos) << errors[0];
}

// Gold changes before each return without an event, to 90 and then 120, so the label is right only
// if the screen was set up again. It is read through the pointer taken at the start, even after
// the reload.
TEST_F(MainScreenTest, GoingBackFromFreePlayOrReloadingEndsOnTheMainScreenFullySetUp) {
  Data().Gold = 40;
  MainScreen* screen = Open();
  FreePlayScreen::Show(false);
  Data().Gold = 90;
  gui->GoBackLastScreen();
  EXPECT_EQ(CurrentScreen(), UI_PANEL::MainScreen);
  EXPECT_EQ(screen->txtGold->text, "90");
  Data().Gold = 120;
  gui->ReloadScene();
  EXPECT_EQ(CurrentScreen(), UI_PANEL::MainScreen);
  EXPECT_EQ(screen->txtGold->text, "120");
}

}  // namespace
