// Whole-game sessions, as a player would go through them: the real program, headless, driven by an
// automation script on a fresh data folder, judged by the saved record it leaves, its dumps and `expect`
// steps. The shortest chart serves everywhere: the first song (the tutorial, about 41 s) with --autoplay
// where a session has to win, and no input at all where it has to lose.
//
// Frame time is the fixed 1/60 s of a headless run, so every wait below is exact game time and a session
// replays the same way each time.

#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <regex>
#include <set>
#include <sstream>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

// From the click on Play to the win screen of the tutorial with --autoplay: countdown, the chart, the
// five seconds after its last section, and some slack.
constexpr const char* kTutorialToWin = "wait 52\n";
// From the click on Play to the lose screen of the tutorial played with no input at all.
constexpr const char* kTutorialToLoss = "wait 50\n";

// A local date-time the game writes ("2026-12-23T00:04:48.488"), as seconds since the epoch.
std::optional<std::time_t> ParseLocalTime(const std::string& text) {
  // Value-initialised, so fields that get_time does not set, such as the day of the week, start at
  // zero instead of holding garbage.
  std::tm tm{};
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
  // The format ends at the whole seconds, so a trailing ".488" is left unread and does no harm.
  // Only a real mismatch sets the fail bit; merely reaching the end of the text does not.
  if (in.fail()) return std::nullopt;
  // Minus one makes mktime work out for itself whether daylight saving applied. Left at zero, a
  // summer time would come out an hour off, far outside the 300 seconds that IsAboutNow allows.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// The record's date-time at `key` lies within a few minutes of the test's now (plus `offsetSeconds`).
::testing::AssertionResult IsAboutNow(const Json& record, const std::string& key, double offsetSeconds = 0) {
  // Both checks must come before the subscripts below: on a const Json, operator[] with an absent
  // key is undefined behaviour, and get<std::string> throws on a value that is not text.
  if (!record.contains(key) || !record[key].is_string()) {
    return ::testing::AssertionFailure() << key << " is missing or not text";
  }
  const auto when = ParseLocalTime(record[key].get<std::string>());
  if (!when) return ::testing::AssertionFailure() << key << " = " << record[key] << " is not a date-time";
  // Positive means later than expected. With an offset of 7200, a time two hours ahead gives 7200
  // - 7200 = 0; with -86400, a time one day in the past gives 0.
  const double off = std::difftime(*when, std::time(nullptr)) - offsetSeconds;
  // The tolerance covers the real time between the game's stamp and this check, since the stamp
  // comes from the wall clock and not from game time. Exactly 300 seconds still passes.
  if (std::abs(off) > 300) {
    return ::testing::AssertionFailure() << key << " = " << record[key] << " is " << off << " s away from expected";
  }
  return ::testing::AssertionSuccess();
}

// A whole number shown in a text; -1 (and a failure) when the text is not one.
int Number(const std::string& text) {
  // The whole text has to match, so an empty text, "+5" or "5 pts" is refused. Nine digits at most
  // keep std::stoi in range: 999999999 still fits a 32-bit int.
  if (!std::regex_match(text, std::regex(R"(-?\d{1,9})"))) {
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with -1. A
    // comparison that -1 happens to satisfy therefore cannot turn a bad text into a pass.
    ADD_FAILURE() << "'" << text << "' is not a whole number";
    return -1;
  }
  return std::stoi(text);
}

// ---- free play: play, win, bonus, unlock ----

TEST_F(ScriptedSession, FreePlayWinWithBonusPaysFiveTimesAndTheGoldUnlocksTheNextSong) {
  // Reward and price are read from the game's catalogue, so a change of balance there needs no
  // edit here. The checks below stop the test at once if either is absent or zero, as the sums
  // further down would then prove nothing.
  const Json songs = SongCatalogue();
  const int reward = SongReward(songs[0], "EASY");
  const int price = songs[1].value("Price", -1);
  ASSERT_GT(reward, 0);
  ASSERT_GT(price, 0);

  // The leading std::string makes every + a string concatenation; neighbouring literals are joined
  // before that. The order matters: the bonus has to be paid before the list is built anew, and
  // the buy needs both.
  const std::string script = std::string("wait 1\n") +
                             "click OnClickFreePlay\n"
                             "wait 1\n"
                             "expect Row0/txtName text First Steps\n"
                             "click Row0/btnPlay\n" +
                             kTutorialToWin + DumpStep("win.json") +
                             "click btnBonus\n"
                             "wait 3\n" +
                             DumpStep("main.json") +
                             // The list keeps the rows of its first visit, filled while the gold was 0; top hits
                             // and back builds it anew, its rows filled with the gold of now.
                             "click OnClickTopHit\n"
                             "wait 1\n"
                             "click FreePlayScreen/ButtonBack\n"
                             "wait 1\n"
                             "click OnClickFreePlay\n"
                             "wait 1\n" +
                             DumpStep("before-unlock.json") +
                             "click Row1/btnBuy\n"
                             "wait 1\n" +
                             DumpStep("after-unlock.json");
  // With --autoplay the notes are played for the script, which sends no lane presses itself. The
  // run is over when Run returns, so all dumps and the record below are read afterwards from what
  // it left behind.
  const RunResult run = Run("session", script, {"--autoplay"});
  ASSERT_TRUE(run.ok()) << run.Describe();

  // The screen is asserted before its widgets are read, so a run that ended elsewhere stops here
  // with one clear message instead of a row of confusing text mismatches.
  const Dump win = ReadDump("win.json");
  ASSERT_EQ(win.Screen(), "WinScreen");
  EXPECT_EQ(win.Text("txtPerfect"), "Perfect:100%") << "autoplay hits every note in the perfect band";
  EXPECT_EQ(win.Sprite("WinScreen/imgPerfect"), "grade_6");
  EXPECT_FALSE(win.Has("btnNext")) << "free play offers no next week";
  const int score = Number(win.Text("groupResult/txtScore"));
  // Also stops the test when Number gave back -1, before the gold is worked out from it.
  ASSERT_GT(score, 0);
  // Integer division drops the remainder. With a reward of 100 and a score of 12345, the score
  // adds 12345 / 600 = 20, so the win shows "+120" and the bonus pays 5 * 120 = 600.
  const int gold = reward + score / 600;
  EXPECT_EQ(win.Text("groupResult/txtGold"), "+" + std::to_string(gold));

  const Dump main = ReadDump("main.json");
  EXPECT_EQ(main.Screen(), "MainScreen") << "the bonus ends on the main screen";
  // The record started with no gold, so the total on the main screen is exactly the bonus payout.
  EXPECT_EQ(main.Text("MainScreen/txtGold"), std::to_string(5 * gold));

  const Dump before = ReadDump("before-unlock.json");
  // This face depends on the gold held: the trial test below, with no gold, finds "OUT OF COIN" on
  // the same row. It therefore also proves that the rebuilt list saw the bonus.
  EXPECT_EQ(before.Text("Row1/txtBuyState"), "UNLOCK");
  EXPECT_EQ(before.Text("Row1/txtBuyCost"), std::to_string(price));
  const Dump after = ReadDump("after-unlock.json");
  EXPECT_TRUE(after.Has("Row1/groupUnlock/btnPlay")) << "the bought row turns to its unlocked face";
  EXPECT_FALSE(after.Has("Row1/groupLock"));
  EXPECT_EQ(after.Text("Row1/txtDiff"), "EASY");
  EXPECT_EQ(after.Text("FreePlayScreen/txtGold"), std::to_string(5 * gold - price));

  const Json record = Record();
  EXPECT_EQ(record["Gold"], 5 * gold - price) << "five times the win's gold (never plus the plain amount), less the price";
  EXPECT_EQ(record["ListUnlockSong"][1], true);
  // The song after the bought one stays locked, so the purchase opened a single entry and did not
  // shift or widen the range.
  EXPECT_EQ(record["ListUnlockSong"][2], false);
  EXPECT_EQ(record["ListScoreFreeEasy"][0], score);
  // The same 6 as in the sprite name "grade_6" on the win screen: the record keeps the grade and
  // not the percentage.
  EXPECT_EQ(record["ListPerfectFreeEasy"][0], 6);
  EXPECT_EQ(record["ListScoreFreeNormal"][0], 0);
  EXPECT_EQ(record["ListScoreStoryEasy"][0], 0) << "a free-play win is no story result";
  EXPECT_EQ(record["PlayCount"], 1);
  EXPECT_EQ(record["IsShowRate"], false);
  // The extra parentheses are needed because the preprocessor would otherwise split the macro's
  // arguments at the commas inside the braces. The comparison covers order and number too, so an
  // event logged for the bonus or the unlock would fail it.
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"PlaySong", "WinSong"}));
}

// ---- story mode: a week won, then Next ----

TEST_F(ScriptedSession, StoryWeekWonBanksItsGoldAndNextStartsTheFollowingWeek) {
  const Json weeks = WeekCatalogue();
  ASSERT_GE(weeks.size(), 2u);
  int reward = 0;
  // A story win pays the rewards of all songs in the week together, so they are added up from the
  // catalogue. A song without a positive reward stops the test, as it would otherwise quietly
  // lower the expected sum.
  for (const Json& id : weeks[0]["ListSongs"]) {
    const int songReward = SongReward(FindSong(id.get<std::string>()), "EASY");
    ASSERT_GT(songReward, 0) << "no EASY reward for " << id;
    reward += songReward;
  }
  const Json nextSong = FindSong(weeks[1]["ListSongs"][0].get<std::string>());

  // The anchors make the week's name match the whole text, not just part of it. A single
  // kTutorialToWin covers the story game, so the first week has to be over within those 52
  // seconds.
  const std::string script = std::string("wait 1\n") +
                             "click OnClickStory\n"
                             "wait 1\n"
                             "expect StoryModeScreen/txtStoryName text ^" + weeks[0].value("Name", "?") + "$\n"
                             "click btnStart\n" +
                             kTutorialToWin + DumpStep("win.json") +
                             "click btnNext\n"
                             "wait 4\n" +
                             DumpStep("next.json");
  const RunResult run = Run("session", script, {"--autoplay"});
  ASSERT_TRUE(run.ok()) << run.Describe();

  const Dump win = ReadDump("win.json");
  ASSERT_EQ(win.Screen(), "WinScreen");
  EXPECT_TRUE(win.Has("btnNext")) << "a story win offers the next week";
  EXPECT_TRUE(win.Has("imgNextLocked")) << "the second week's songs are all still locked";
  const int score = Number(win.Text("groupResult/txtScore"));
  // The score bonus is taken once from the score shown for the whole week, not song by song. With
  // rewards adding up to 300 and a score of 6500, the gold is 300 + 10 = 310.
  const int gold = reward + score / 600;
  EXPECT_EQ(win.Text("groupResult/txtGold"), "+" + std::to_string(gold));

  const Dump next = ReadDump("next.json");
  ASSERT_EQ(next.Screen(), "PlayScreen") << "Next starts the following week at once, locked or not";
  // The background tells which song is loaded. Comparing it with the catalogue entry of the second
  // week's first song shows that Next moved on and did not replay the first week.
  EXPECT_EQ(next.Sprite("PlayScreen/Background"), nextSong.value("Background", "?"))
      << "the second week begins with its first song";
  // Autoplay is still on here, so the four seconds after the click on Next have to end before the
  // first note is hit; a longer wait would show a score above zero.
  EXPECT_EQ(next.Text("PlayScreen/txtScore"), "0") << "a new week starts from a full reset";
  EXPECT_EQ(next.timeScale(), 1.0);

  const Json record = Record();
  EXPECT_EQ(record["Gold"], gold) << "Next banks the plain gold of the win";
  EXPECT_EQ(record["ListScoreStoryEasy"][0], score) << "the first week's result, keyed by its number";
  EXPECT_EQ(record["ListPerfectStoryEasy"][0], 6);
  EXPECT_EQ(record["ListScoreFreeEasy"][0], 0) << "a story win is no free-play result";
  EXPECT_EQ(record["ListUnlockSong"][1], false) << "playing a locked week unlocks nothing";
  // Two games were started but only one was won: the count goes up with wins, not with starts.
  EXPECT_EQ(record["PlayCount"], 1);
  // The second PlaySong belongs to the week that Next started. The script ends during it, so no
  // result event follows.
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"PlaySong", "WinSong", "PlaySong"}));
}

// ---- endless: a loss, then a continue ----

TEST_F(ScriptedSession, EndlessLossSavesTheHighScoreAndContinueResumesTheRunWithFullHearts) {
  // Every lane tapped ten times a second for the first seconds scores a few notes; then no input, so the
  // misses run the hearts out.
  std::string script = "wait 1\nclick btnEndless\nwait 4\n";
  // 120 rounds of 0.1 seconds make 12 seconds of tapping. Each press is held for 0.05 seconds,
  // which is three frames at 1/60 s, so a press and its release never fall into the same frame.
  for (int i = 0; i < 120; ++i) {
    script += "press 0\npress 1\npress 2\npress 3\nwait 0.05\nrelease 0\nrelease 1\nrelease 2\nrelease 3\nwait 0.05\n";
  }
  // The first dump after the continue comes after only half a second, before new misses can change
  // the hearts or the score. The later one gives the untouched notes 12 seconds to cost hearts.
  script += "wait 45\n" + DumpStep("lost.json") +
            "click ButtonContinue\n"
            "wait 0.5\n" +
            DumpStep("continued.json") + "wait 12\n" + DumpStep("later.json");
  // No --autoplay here: it would hit every note and the hearts would not run out.
  const RunResult run = Run("session", script);
  ASSERT_TRUE(run.ok()) << run.Describe();

  const Dump lost = ReadDump("lost.json");
  ASSERT_EQ(lost.Screen(), "LoseScreen");
  // Read after the whole run has ended, so it shows the state after the continue as well. What
  // ties it to the loss is the score in the continued dump, which has to equal this high score.
  const Json atLoss = Record();
  const int best = atLoss.value("EndlessScore", -1);
  EXPECT_GT(best, 0) << "the notes scored before the loss make the high score, saved at the loss";

  const Dump continued = ReadDump("continued.json");
  ASSERT_EQ(continued.Screen(), "PlayScreen");
  EXPECT_EQ(continued.Text("PlayScreen/txtScore"), std::to_string(best)) << "a continue keeps the score";
  // The hearts of a game start from the saved LifeCount, so the refill is compared with the record
  // and not with a fixed number.
  EXPECT_EQ(continued.Text("txtHeart"), std::to_string(atLoss.value("LifeCount", -1))) << "and refills the hearts";
  EXPECT_EQ(continued.Text("txtMaxScore"), "High Score : " + std::to_string(best));

  const Dump later = ReadDump("later.json");
  ASSERT_EQ(later.Screen(), "PlayScreen");
  // Guards the next check: without it, a game that stood still after the continue would be harder
  // to tell from one whose notes simply cost nothing.
  EXPECT_GT(later.gameTime(), continued.gameTime());
  EXPECT_LT(Number(later.Text("txtHeart")), Number(continued.Text("txtHeart")))
      << "the run goes on after the continue: untouched notes cost hearts again";

  const Json record = Record();
  EXPECT_EQ(record["EndlessScore"], best);
  // Neither the loss nor the continue counts as a played song, just as a lost free-play game does
  // not in the next test.
  EXPECT_EQ(record["PlayCount"], 0);
  EXPECT_EQ(record["Gold"], 0) << "endless mode pays nothing";
  // The continue logs no second PlayEndless: it resumes the same run instead of starting a new
  // one.
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"PlayEndless", "LoseEndless"}));
}

// ---- a free-play loss, replayed ----

TEST_F(ScriptedSession, FreePlayLossReplayedStartsTheSongAgainAndRecordsNothing) {
  // The replay is given 1 + 15 + 50 = 66 seconds in all, more than the 50 that led to the first
  // loss. The dump at 16 seconds falls in between, when some hearts are gone but the game is still
  // on.
  const std::string script = std::string("wait 1\n") +
                             "click OnClickFreePlay\n"
                             "wait 1\n"
                             "click Row0/btnPlay\n" +
                             kTutorialToLoss + DumpStep("lost.json") +
                             "click ButtonReplay\n"
                             "wait 1\n" +
                             DumpStep("replayed.json") + "wait 15\n" + DumpStep("replaying.json") + kTutorialToLoss +
                             DumpStep("lost-again.json");
  const RunResult run = Run("session", script);
  ASSERT_TRUE(run.ok()) << run.Describe();

  EXPECT_EQ(ReadDump("lost.json").Screen(), "LoseScreen");
  const Dump replayed = ReadDump("replayed.json");
  ASSERT_EQ(replayed.Screen(), "PlayScreen");
  EXPECT_EQ(replayed.Text("PlayScreen/txtScore"), "0");
  // A fresh record has six lives, and the hearts come from there, so the replay begins with all of
  // them back.
  EXPECT_EQ(replayed.Text("txtHeart"), "6");
  // Fill returns an optional, and an empty one equals no number, so an image that is not on the
  // screen fails here instead of passing as zero.
  EXPECT_EQ(replayed.Fill("imgProgess"), 0.0);
  EXPECT_TRUE(replayed.HasPopup("PopupStart")) << "a replay counts down again";

  const Dump replaying = ReadDump("replaying.json");
  ASSERT_EQ(replaying.Screen(), "PlayScreen");
  // Needs both bounds of the wait: long enough for a first miss to cost a heart, short enough that
  // the screen asserted above is still the game.
  EXPECT_LT(Number(replaying.Text("txtHeart")), 6) << "the song plays again, and its missed notes cost hearts";
  EXPECT_EQ(ReadDump("lost-again.json").Screen(), "LoseScreen");

  const Json record = Record();
  EXPECT_EQ(record["ListScoreFreeEasy"][0], 0);
  EXPECT_EQ(record["ListPerfectFreeEasy"][0], 0);
  EXPECT_EQ(record["PlayCount"], 0);
  EXPECT_EQ(record["Gold"], 0);
  EXPECT_EQ(record["LifeCount"], 6) << "losing costs no saved life";
  // One PlaySong but two LoseSong: a replay logs no new start, yet its loss is logged like the
  // first one.
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"PlaySong", "LoseSong", "LoseSong"}));
}

// ---- daily reward ----

TEST_F(ScriptedSession, DailyRewardPaysTheFirstDayOnceAndRefusesASecondClaimTheSameDay) {
  // The cells count from zero, so lsRewardItem0 is "Day 1". In the patterns the doubled backslash
  // reaches the script as \+, which makes the plus a literal character instead of a repeat sign.
  const std::string script = std::string("wait 1\n") + DumpStep("before.json") +
                             "click OnClickReward\n"
                             "wait 1\n"
                             "expect lsRewardItem0/txtDay text ^Day 1$\n"
                             "click lsRewardItem0/btnClaim\n"
                             "wait 1\n"
                             "expect PopupLuckyWheelReward/txtReawrd text ^\\+2500$\n"
                             "click PopupLuckyWheelReward/Close\n"
                             "wait 1\n"
                             // The claim now sits on the second day, which cannot be claimed before tomorrow.
                             "click lsRewardItem1/btnClaim\n"
                             "wait 0.5\n"
                             "expect MessageText text ^Please comeback tomorrow!$\n" +
                             DumpStep("refused.json") +
                             "wait 3\n"
                             "click PopupDailyReward/Close\n"
                             "wait 1.5\n" +
                             DumpStep("after.json");
  const RunResult run = Run("session", script);
  ASSERT_TRUE(run.ok()) << run.Describe();

  EXPECT_TRUE(ReadDump("before.json").Has("notiLogin")) << "a new record can claim at once";
  const Dump refused = ReadDump("refused.json");
  // The refused click must leave the cells as the first claim set them: the first one marked as
  // claimed, the second one not active.
  EXPECT_TRUE(refused.Has("lsRewardItem0/objClaimed"));
  EXPECT_FALSE(refused.Has("lsRewardItem1/objActive")) << "no cell is active once today is claimed";
  const Dump after = ReadDump("after.json");
  // An empty list means that the reward popup and the daily popup were both closed, so the main
  // screen's badge and gold are read with nothing on top of them.
  EXPECT_EQ(after.Panels("LayerPopup"), std::vector<std::string>{});
  EXPECT_FALSE(after.Has("notiLogin")) << "the badge goes once today's reward is claimed";
  EXPECT_EQ(after.Text("MainScreen/txtGold"), "2500");

  const Json record = Record();
  EXPECT_EQ(record["Gold"], 2500);
  // The count is also the index of the next cell: after one claim it is 1, and the claim waits at
  // lsRewardItem1.
  EXPECT_EQ(record["DailyRewardCount"], 1) << "the refused second claim changes nothing";
  EXPECT_EQ(record["LifeCount"], 6);
  // IsAboutNow returns an AssertionResult, so EXPECT_TRUE prints its reason, with the stored
  // value, when the check fails.
  EXPECT_TRUE(IsAboutNow(record, "TimeClaimDailyReward"));

  // A restart the same day: still claimed, no badge, the next cell waiting but not active.
  const std::string again = std::string("wait 1\n") + DumpStep("restart.json") +
                            "click OnClickReward\n"
                            "wait 1\n" +
                            DumpStep("popup-again.json");
  // The second run uses the data folder the first one left, so it starts from the saved claim. Its
  // dumps have names of their own because ReadDump finds a dump by name alone.
  const RunResult second = Run("again", again);
  ASSERT_TRUE(second.ok()) << second.Describe();
  EXPECT_FALSE(ReadDump("restart.json").Has("notiLogin"));
  EXPECT_EQ(ReadDump("restart.json").Text("MainScreen/txtGold"), "2500");
  const Dump popupAgain = ReadDump("popup-again.json");
  EXPECT_TRUE(popupAgain.Has("lsRewardItem0/objClaimed"));
  // The second cell must be neither claimed nor active: the restart must not take the waiting day
  // for a finished one, nor open it before tomorrow.
  EXPECT_FALSE(popupAgain.Has("lsRewardItem1/objClaimed"));
  EXPECT_FALSE(popupAgain.Has("lsRewardItem1/objActive"));
  EXPECT_EQ(Record()["DailyRewardCount"], 1);
}

// ---- lucky wheel ----

TEST_F(ScriptedSession, LuckyWheelFreeSpinPaysOnePrizeStartsTheCooldownAndSchedulesTheReminder) {
  // The 4.5 seconds have to cover the whole spin and the half second after it, as the dump expects
  // both the prize popup and the re-enabled buttons.
  const std::string script = std::string("wait 1\n") + DumpStep("before.json") +
                             "click OnClickLucky\n"
                             "wait 1\n"
                             "click btnFree\n"
                             "wait 4.5\n" +
                             DumpStep("spun.json") +
                             "click PopupLuckyWheelReward/Close\n"
                             "wait 1\n"
                             "click PopupLuckyWheel/btnClose\n"
                             "wait 1\n" +
                             DumpStep("after.json");
  const RunResult run = Run("session", script);
  ASSERT_TRUE(run.ok()) << run.Describe();

  EXPECT_TRUE(ReadDump("before.json").Has("notiLucky")) << "a new record has its free spin waiting";
  const Dump spun = ReadDump("spun.json");
  ASSERT_TRUE(spun.HasPopup("PopupLuckyWheelReward"));
  const std::string shown = spun.Text("PopupLuckyWheelReward/txtReawrd");
  // This has to stop the test before the next line: substr(1) on an empty text would throw.
  ASSERT_TRUE(std::regex_match(shown, std::regex(R"(\+\d+)"))) << shown;
  const int amount = Number(shown.substr(1));
  EXPECT_FALSE(spun.Has("btnFree"));
  // The pattern accepts 01:59:50 to 01:59:59, that is 7190 to 7199 seconds left of the two hours.
  // The last digit stays open because the time between the spin and the dump is not fixed to the
  // second.
  EXPECT_TRUE(std::regex_match(spun.Text("txtCountDown"), std::regex(R"(01:59:5\d)"))) << spun.Text("txtCountDown");
  EXPECT_EQ(spun.Interactable("btnExtraSpin"), true) << "the buttons come back half a second after the wheel stops";
  EXPECT_FALSE(ReadDump("after.json").Has("notiLucky"));

  const Json record = Record();
  const int gold = record.value("Gold", -1);
  const int lives = record.value("LifeCount", -1);
  // The six segments: one life, or one of five gold prizes.
  const std::set<int> goldPrizes{5000, 2000, 1000, 500, 200};
  // The test does not choose the segment, so it accepts every prize and tells the kinds apart by
  // the lives: 6 + 1 = 7 means the life was drawn, and then no gold may have been paid.
  if (lives == 7) {
    EXPECT_EQ(gold, 0);
    EXPECT_EQ(amount, 1);
    EXPECT_EQ(spun.Sprite("PopupLuckyWheelReward/imgReward"), "icon_life");
  } else {
    EXPECT_EQ(lives, 6);
    // Gold started at zero, so the total is the prize itself and must be one of the five values. A
    // double payment of 500 would give 1000 and pass here, but the comparison with the popup's
    // amount below catches it.
    EXPECT_TRUE(goldPrizes.count(gold)) << gold;
    EXPECT_EQ(gold, amount) << "the popup shows what was paid";
    EXPECT_EQ(spun.Sprite("PopupLuckyWheelReward/imgReward"), "icon_gold");
  }
  EXPECT_TRUE(IsAboutNow(record, "TimeLuckyWheel")) << "the free spin is spent";
  // Asserted first because the id stored under this key is read below, and a const Json must not
  // be subscripted with a key it does not hold.
  ASSERT_TRUE(record["AndroidPNIndexes"].contains("LUCKY_WHEEL"));

  // The last argument turns exceptions off: unreadable text gives a discarded value, for which
  // is_object() is false, so the next line reports the raw file instead of the test ending in a
  // parse error.
  const Json notifications = Json::parse(ReadText(DataDir() / "notifications.json"), nullptr, false);
  ASSERT_TRUE(notifications.is_object() && notifications.contains("pending")) << ReadText(DataDir() / "notifications.json");
  const Json* reminder = nullptr;
  for (const Json& n : notifications["pending"]) {
    // The record keeps the id under which the reminder was scheduled; matching on it ties the two
    // files together. The pointer refers into `notifications`, which therefore has to outlive its
    // use below.
    if (n.value("id", -1) == record["AndroidPNIndexes"]["LUCKY_WHEEL"].get<int>()) reminder = &n;
  }
  ASSERT_NE(reminder, nullptr) << notifications.dump(2);
  EXPECT_EQ(reminder->value("text", ""), "Lucky wheel is ready now! It's your turn!");
  // For a spin at 12:00:00 the fire time has to be about 14:00:00, and subtracting the 7200 brings
  // the difference back to zero.
  EXPECT_TRUE(IsAboutNow(*reminder, "fireTime", 7200)) << "the reminder fires two hours after the spin";

  // A restart: the cooldown is still on. The lives popup's way to the wheel, an extra spin (which leaves the
  // cooldown alone), and closing the wheel brings the lives popup back.
  const std::string again = std::string("wait 1\n") + DumpStep("restart.json") +
                            "click OnClickBuyLife\n"
                            "wait 1\n"
                            "click ButtonGetMore\n"
                            "wait 1\n" +
                            DumpStep("wheel-again.json") +
                            "click btnExtraSpin\n"
                            "wait 4.5\n" +
                            DumpStep("extra.json") +
                            "click PopupLuckyWheelReward/Close\n"
                            "wait 1\n"
                            "click PopupLuckyWheel/btnClose\n"
                            "wait 1\n" +
                            DumpStep("back.json");
  // The wheel is reached through the lives popup this time, because only then does closing it have
  // somewhere to return to; in the first run it was opened from the main screen.
  const RunResult second = Run("again", again);
  ASSERT_TRUE(second.ok()) << second.Describe();
  EXPECT_FALSE(ReadDump("restart.json").Has("notiLucky")) << "the spent free spin is remembered across a restart";
  const Dump wheelAgain = ReadDump("wheel-again.json");
  EXPECT_FALSE(wheelAgain.HasPopup("PopupBuyLife")) << "the lives popup closes for the wheel";
  EXPECT_FALSE(wheelAgain.Has("btnFree"));
  // The countdown button stands where the free spin would be offered, so exactly one of the two is
  // expected while the cooldown runs.
  EXPECT_TRUE(wheelAgain.Has("btnCountDown"));
  const Dump extra = ReadDump("extra.json");
  const std::string extraShown = extra.Text("PopupLuckyWheelReward/txtReawrd");
  ASSERT_TRUE(std::regex_match(extraShown, std::regex(R"(\+\d+)"))) << extraShown;
  const Dump back = ReadDump("back.json");
  EXPECT_TRUE(back.HasPopup("PopupBuyLife")) << "the wheel opened from the lives popup returns to it";
  EXPECT_FALSE(back.HasPopup("PopupLuckyWheel"));

  const Json afterExtra = Record();
  // The stored texts are compared as they are, not within a tolerance: a time stamped anew by the
  // second run would differ, even if only by seconds.
  EXPECT_EQ(afterExtra["TimeLuckyWheel"], record["TimeLuckyWheel"]) << "an extra spin does not touch the cooldown";
  // Both runs add to the same record, so the second prize is the difference. If the first spin
  // paid 500 and the record now holds 2500, the extra spin paid 2000 and the popup must have shown
  // "+2000".
  const int paid = afterExtra.value("Gold", -1) - gold;
  const int livesPaid = afterExtra.value("LifeCount", -1) - lives;
  // The same split as for the free spin: one more life and no gold, or unchanged lives and one of
  // the gold prizes.
  if (livesPaid == 1) {
    EXPECT_EQ(paid, 0);
  } else {
    EXPECT_EQ(livesPaid, 0);
    EXPECT_TRUE(goldPrizes.count(paid)) << paid;
    EXPECT_EQ("+" + std::to_string(paid), extraShown);
  }
}

// ---- buying a life ----

TEST_F(ScriptedSession, BuyingALifeWithExactlyItsPriceLeavesNoGoldAndTheNextGameHasOneMoreHeart) {
  // A first start makes the record; the player then has exactly the price of the first life.
  ASSERT_TRUE(Run("first-start", "wait 0.5\n").ok());
  // The edit has to happen between two runs: the first start has created the record, and the next
  // one loads the changed gold.
  EditRecord([](Json& record) { record["Gold"] = 70000; });

  // The txtGold of this popup is the price, not the player's gold: after the buy the player has
  // 70000 - 70000 = 0, while the text goes up to 90000 for the next life. The second click on
  // ButtonBuy therefore has to be refused.
  const std::string script = std::string("wait 1\n") +
                             "click OnClickBuyLife\n"
                             "wait 1\n"
                             "expect PopupBuyLife/txtGold text ^70000$\n"
                             "click ButtonBuy\n"
                             "wait 1\n"
                             "expect PopupLuckyWheelReward/txtReawrd text ^\\+1$\n"
                             "expect PopupBuyLife/txtGold text ^90000$\n"
                             "click PopupLuckyWheelReward/Close\n"
                             "wait 1\n"
                             "click ButtonBuy\n"
                             "wait 0.5\n"
                             "expect MessageText text ^Not enough Gold!$\n"
                             "wait 3\n"
                             "click PopupBuyLife/Close\n"
                             "wait 1.5\n" +
                             DumpStep("main.json") +
                             "click OnClickFreePlay\n"
                             "wait 1\n"
                             "click Row0/btnPlay\n"
                             "wait 1\n" +
                             DumpStep("game.json");
  const RunResult run = Run("session", script);
  ASSERT_TRUE(run.ok()) << run.Describe();

  const Dump main = ReadDump("main.json");
  // Six lives of a new record plus the one bought.
  EXPECT_EQ(main.Text("MainScreen/txtLife"), "7");
  EXPECT_EQ(main.Text("MainScreen/txtGold"), "0");
  const Dump game = ReadDump("game.json");
  ASSERT_EQ(game.Screen(), "PlayScreen");
  // Shows that the bought life reaches the game itself and not only the main screen's counter.
  EXPECT_EQ(game.Text("txtHeart"), "7");

  const Json record = Record();
  EXPECT_EQ(record["Gold"], 0);
  EXPECT_EQ(record["LifeCount"], 7) << "the refused second buy changes nothing";
}

// ---- settings, across a restart ----

TEST_F(ScriptedSession, SettingsChangedInOneRunAreShownAndKeptInTheNext) {
  // The popup is dumped before and after the two clicks, so the test learns the on and off
  // pictures from the game and needs no sprite names of its own.
  const std::string first = std::string("wait 1\n") +
                            "click OnClickSetting\n"
                            "wait 1\n" +
                            DumpStep("first-open.json") +
                            "click imgHaptic\n"
                            "wait 0.2\n"
                            "click imgGun\n"
                            "wait 0.2\n" +
                            DumpStep("first-changed.json");
  const RunResult one = Run("first", first);
  ASSERT_TRUE(one.ok()) << one.Describe();
  // Has to be read before the second run, which writes to the same record and turns the haptics
  // back on.
  const Json afterFirst = Record();
  EXPECT_EQ(afterFirst["Haptic"], false);
  EXPECT_EQ(afterFirst["ShowGun"], false);
  // Music and sound were not touched, so they must keep their full volume while the two switches
  // are saved.
  EXPECT_EQ(afterFirst["Music"], 1.0);
  EXPECT_EQ(afterFirst["Sound"], 1.0);

  const Dump opened = ReadDump("first-open.json");
  const Dump changed = ReadDump("first-changed.json");
  const std::string hapticOn = opened.Sprite("imgHaptic"), hapticOff = changed.Sprite("imgHaptic");
  const std::string gunOn = opened.Sprite("imgGun"), gunOff = changed.Sprite("imgGun");
  // If both states used the same picture, the comparisons after the restart would pass whatever
  // was saved, so the test stops here in that case.
  ASSERT_NE(hapticOn, hapticOff) << "the haptics switch shows its new state";
  ASSERT_NE(gunOn, gunOff) << "the gun switch shows its new state";

  // The same data folder, a new start: the popup opens on the saved choices; haptics back on.
  const std::string second = std::string("wait 1\n") +
                             "click OnClickSetting\n"
                             "wait 1\n" +
                             DumpStep("second-open.json") +
                             "click imgHaptic\n"
                             "wait 0.2\n";
  const RunResult two = Run("second", second);
  ASSERT_TRUE(two.ok()) << two.Describe();
  const Dump reopened = ReadDump("second-open.json");
  // The dump was taken before the second run's click, so it shows what was loaded: the off
  // picture, as the first run left it.
  EXPECT_EQ(reopened.Sprite("imgHaptic"), hapticOff);
  EXPECT_EQ(reopened.Sprite("imgGun"), gunOff);
  EXPECT_EQ(reopened.Fill("imgSliderMusic"), 1.0);
  EXPECT_EQ(reopened.Fill("imgSliderSound"), 1.0);

  const Json afterSecond = Record();
  // Only the haptics were switched back. The gun setting must come through the second run's save
  // unchanged.
  EXPECT_EQ(afterSecond["Haptic"], true);
  EXPECT_EQ(afterSecond["ShowGun"], false);
}

// ---- pause, resume, restart, menu ----

TEST_F(ScriptedSession, PauseStopsGameTimeResumeGoesOnRestartResetsAndMenuLeavesWithNothingRecorded) {
  // Waits go on while the game is paused, as they do not depend on game time. After Resume there
  // are 1 + 5 = 6 seconds, of which the count-in takes at most three, so at least three seconds of
  // song are left to raise the score before the second pause.
  const std::string script = std::string("wait 1\n") +
                             "click OnClickFreePlay\n"
                             "wait 1\n"
                             "click Row0/btnPlay\n"
                             "wait 20\n"
                             "click ButtonPause\n"
                             "wait 0.5\n" +
                             DumpStep("paused.json") + "wait 2\n" + DumpStep("still-paused.json") +
                             "click ButtonResume\n"
                             "wait 1\n" +
                             DumpStep("counting-in.json") +
                             // The count-in: three beats of at most a second, then the song goes on.
                             "wait 5\n" +
                             DumpStep("resumed.json") +
                             // The second pause from the key, as a keyboard or a phone's Back would.
                             "key Escape\n"
                             "wait 0.5\n" +
                             DumpStep("paused-by-key.json") +
                             "click ButtonRestart\n"
                             "wait 0.2\n" +
                             DumpStep("restarted.json") +
                             "wait 8\n"
                             "click ButtonPause\n"
                             "wait 0.5\n"
                             "click ButtonMainMenu\n"
                             "wait 1\n" +
                             DumpStep("menu.json") + "wait 60\n" + DumpStep("long-after.json");
  const RunResult run = Run("session", script, {"--autoplay"});
  ASSERT_TRUE(run.ok()) << run.Describe();

  const Dump paused = ReadDump("paused.json");
  const Dump stillPaused = ReadDump("still-paused.json");
  ASSERT_TRUE(paused.HasPopup("PopupPause"));
  EXPECT_EQ(paused.timeScale(), 0.0);
  // The frame counter must have moved on between the two dumps; otherwise the equal game times
  // below would only show that nothing ran at all.
  EXPECT_GT(stillPaused.frame(), paused.frame());
  // Exact equality is right here: with a time scale of 0.0 each frame adds nothing, so no rounding
  // can creep in.
  EXPECT_EQ(stillPaused.gameTime(), paused.gameTime()) << "game time stands still while paused";
  EXPECT_EQ(stillPaused.Text("PlayScreen/txtScore"), paused.Text("PlayScreen/txtScore"));
  const int scoreAtPause = Number(paused.Text("PlayScreen/txtScore"));
  // The 20 seconds before the pause must have scored something, or the unchanged score while
  // paused and the reset after the restart would prove nothing.
  EXPECT_GT(scoreAtPause, 0);

  const Dump countingIn = ReadDump("counting-in.json");
  EXPECT_TRUE(countingIn.HasPopup("PopupStart")) << "the countdown pictures lead back in";
  // Time stays at zero scale until the pictures are through, so the song cannot run ahead of the
  // player during the count-in.
  EXPECT_EQ(countingIn.timeScale(), 0.0);
  EXPECT_EQ(countingIn.gameTime(), stillPaused.gameTime()) << "nothing moves while counting in";
  EXPECT_EQ(countingIn.Text("PlayScreen/txtScore"), paused.Text("PlayScreen/txtScore"));

  const Dump resumed = ReadDump("resumed.json");
  EXPECT_FALSE(resumed.HasPopup("PopupPause"));
  EXPECT_EQ(resumed.timeScale(), 1.0);
  EXPECT_GT(resumed.gameTime(), stillPaused.gameTime());
  EXPECT_GT(Number(resumed.Text("PlayScreen/txtScore")), scoreAtPause) << "the song goes on after a resume";
  // Fill gives an optional, so both values are dereferenced to compare the numbers. The progress
  // must grow along with the score, which shows that the song itself moved on.
  EXPECT_GT(*resumed.Fill("imgProgess"), *paused.Fill("imgProgess"));

  const Dump pausedByKey = ReadDump("paused-by-key.json");
  EXPECT_TRUE(pausedByKey.HasPopup("PopupPause"));
  EXPECT_EQ(pausedByKey.timeScale(), 0.0);

  const Dump restarted = ReadDump("restarted.json");
  ASSERT_EQ(restarted.Screen(), "PlayScreen");
  EXPECT_FALSE(restarted.HasPopup("PopupPause"));
  // The restart comes out of a pause, so it has to set the time scale back from 0.0; if it did
  // not, the new game would stand still.
  EXPECT_EQ(restarted.timeScale(), 1.0);
  EXPECT_EQ(restarted.Text("PlayScreen/txtScore"), "0");
  EXPECT_EQ(restarted.Text("txtHeart"), "6");
  EXPECT_EQ(restarted.Fill("imgProgess"), 0.0);

  const Dump menu = ReadDump("menu.json");
  EXPECT_EQ(menu.Screen(), "FreePlayScreen") << "the menu of a free-play game is the free-play list";
  // Leaving through the pause popup has the same duty: a time scale left at 0.0 would freeze
  // whatever is played next.
  EXPECT_EQ(menu.timeScale(), 1.0);
  EXPECT_EQ(menu.Panels("LayerPopup"), std::vector<std::string>{});
  const Dump longAfter = ReadDump("long-after.json");
  // The 60 seconds before this dump exceed the 52 that a tutorial needs up to its win screen, so a
  // game still running in the background would have shown itself by now.
  EXPECT_EQ(longAfter.Screen(), "FreePlayScreen") << "the left game does not end in a win screen later";

  const Json record = Record();
  EXPECT_EQ(record["ListScoreFreeEasy"][0], 0);
  EXPECT_EQ(record["PlayCount"], 0);
  EXPECT_EQ(record["Gold"], 0);
  // Neither the restart nor the way out to the menu logs anything: the single PlaySong comes from
  // the click on the row.
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"PlaySong"}));
}

// ---- a trial of a locked song ----

TEST_F(ScriptedSession, TrialOfALockedSongPlaysItAtNormalAndLeavesItLocked) {
  const Json songs = SongCatalogue();
  // A fresh record has no gold, hence "OUT OF COIN" on the second row. The trial has to work all
  // the same, as it costs nothing and the record below must still show zero gold.
  const std::string script = std::string("wait 1\n") +
                             "click OnClickFreePlay\n"
                             "wait 1\n"
                             "expect Row1/txtBuyState text ^OUT OF COIN$\n"
                             "click Row1/btnTry\n"
                             "wait 4\n" +
                             DumpStep("trial.json") +
                             "click ButtonPause\n"
                             "wait 0.5\n"
                             "click ButtonMainMenu\n"
                             "wait 1\n" +
                             DumpStep("back.json");
  const RunResult run = Run("session", script);
  ASSERT_TRUE(run.ok()) << run.Describe();

  const Dump trial = ReadDump("trial.json");
  ASSERT_EQ(trial.Screen(), "PlayScreen");
  // The background of the second catalogue entry shows that the row's own song was loaded and not
  // the first, unlocked one.
  EXPECT_EQ(trial.Sprite("PlayScreen/Background"), songs[1].value("Background", "?"));
  const Dump back = ReadDump("back.json");
  EXPECT_EQ(back.Screen(), "FreePlayScreen");
  EXPECT_TRUE(back.Has("Row1/groupLock/btnTry")) << "the row is still locked";

  const Json record = Record();
  EXPECT_EQ(record["ListUnlockSong"][1], false);
  EXPECT_EQ(record["Gold"], 0);
  // The full records are needed here because the parameters matter, not just the names. The size
  // is asserted before events[0] is read, and exactly one event also means that leaving the trial
  // logged no result.
  const auto events = AnalyticsEventRecords();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].value("name", ""), "PlaySong");
  EXPECT_EQ(events[0]["parameters"].value("Song", ""), songs[1].value("ID", "?"));
  EXPECT_EQ(events[0]["parameters"].value("Mode", ""), "FREE_PLAY");
  EXPECT_EQ(events[0]["parameters"].value("Difficult", ""), "NORMAL") << "a trial is played at NORMAL";
}

// ---- the rating popup, offered at the third win only ----

TEST_F(ScriptedSession, RatingIsOfferedAtTheThirdWinOnlyAndFiveStarsOpenTheStorePage) {
  const int reward = SongReward(SongCatalogue()[0], "EASY");
  ASSERT_GT(reward, 0);
  // One free-play win of the first song, left through Main Menu (the close button, shown after 3 s).
  auto win = [this](int n) {
    // The number goes into the dump's name, so the four wins do not overwrite each other's file.
    // The steps begin on the main screen, which is why every win but the last step of the script
    // is followed by `leave`.
    return std::string("click OnClickFreePlay\n"
                       "wait 1\n"
                       "click Row0/btnPlay\n") +
           kTutorialToWin + DumpStep("win" + std::to_string(n) + ".json");
  };
  // Three seconds are left for the way back to the main screen, where the next win's first click
  // needs its button.
  const std::string leave = "click WinScreen/btnClose\nwait 3\n";
  // The popup has to be answered before the third `leave`, since it lies over the win screen.
  // After the fourth win there is no such step, so that win must end without the popup.
  const std::string script = "wait 1\n" + win(1) + leave + win(2) + leave + win(3) +
                             // Five stars are lit when the popup opens: Rate goes to the store page.
                             "expect PopupRate/txtTitle text Rate\n"
                             "click PopupRate/OnClickConfirm\n"
                             "wait 1\n" +
                             leave + win(4) + leave + DumpStep("main.json");
  const RunResult run = Run("session", script, {"--autoplay"});
  ASSERT_TRUE(run.ok()) << run.Describe();

  for (int n = 1; n <= 4; ++n) {
    const Dump d = ReadDump("win" + std::to_string(n) + ".json");
    EXPECT_EQ(d.Screen(), "WinScreen") << "win " << n;
    // Compares two truth values, so it checks both directions: the popup must be there at the
    // third win and absent at the first, second and fourth.
    EXPECT_EQ(d.HasPopup("PopupRate"), n == 3) << "win " << n;
  }
  // The log is the only trace of the store page in a headless run, so its text is searched; the
  // address after the colon is left out of the comparison.
  EXPECT_NE(run.log.find("store page (headless run, not opened): "), std::string::npos)
      << "five stars open the game's store page, which a headless run logs";
  EXPECT_EQ(ReadDump("main.json").Screen(), "MainScreen");

  const Json record = Record();
  const int score = record["ListScoreFreeEasy"][0].get<int>();
  // The sum below multiplies one score by four, which is valid only if every win scored alike;
  // this compares the last win with the recorded score.
  EXPECT_EQ(ReadDump("win4.json").Text("groupResult/txtScore"), std::to_string(score)) << "autoplay scores the same";
  EXPECT_EQ(record["PlayCount"], 4);
  EXPECT_EQ(record["IsShowRate"], true);
  // The division is done for each win, not for the total: with a score of 1000 each win adds 1000
  // / 600 = 1, so four wins add 4, whereas 4000 / 600 would give 6.
  EXPECT_EQ(record["Gold"], 4 * (reward + score / 600)) << "Main Menu banks the plain gold of each win";
}

// ---- offline: the refusals ----

TEST_F(ScriptedSession, OfflineTheRewardsRefuseAndTheWinScreenKeepsItsGoldUntilTheBonus) {
  const int reward = SongReward(SongCatalogue()[0], "EASY");
  // The menu's message ends in an exclamation mark and the win screen's does not, so the anchored
  // patterns have to differ. The wait after each check keeps an old message from being taken for
  // the next one.
  const std::string script = std::string("wait 1\n") +
                             "click OnClickReward\n"
                             "wait 0.5\n"
                             "expect MessageText text ^No Internet!$\n"
                             "wait 2.5\n"
                             "click OnClickLucky\n"
                             "wait 0.5\n"
                             "expect MessageText text ^No Internet!$\n"
                             "wait 2.5\n" +
                             DumpStep("main.json") +
                             "click OnClickFreePlay\n"
                             "wait 1\n"
                             "click Row0/btnPlay\n" +
                             kTutorialToWin +
                             "click WinScreen/btnClose\n"
                             "wait 0.5\n"
                             "expect MessageText text ^No Internet$\n" +
                             DumpStep("refused.json") +
                             "wait 2.5\n"
                             "click btnBonus\n"
                             "wait 3\n" +
                             DumpStep("after.json");
  const RunResult run = Run("session", script, {"--autoplay", "--offline"});
  ASSERT_TRUE(run.ok()) << run.Describe();

  const Dump main = ReadDump("main.json");
  EXPECT_EQ(main.Screen(), "MainScreen");
  EXPECT_EQ(main.Panels("LayerPopup"), std::vector<std::string>{}) << "neither popup opened";
  const Dump refused = ReadDump("refused.json");
  // The dump follows the refused click by half a second, and the bonus button must still be
  // usable, because the script goes on to press it.
  EXPECT_EQ(refused.Screen(), "WinScreen") << "Main Menu offline leaves the win screen as it was";
  EXPECT_EQ(refused.Interactable("btnBonus"), true);
  EXPECT_EQ(ReadDump("after.json").Screen(), "MainScreen");

  const Json record = Record();
  const int score = record["ListScoreFreeEasy"][0].get<int>();
  EXPECT_GT(score, 0);
  // The factor also detects a double payment: had the refused click banked the plain gold as well,
  // the record would hold six times the amount.
  EXPECT_EQ(record["Gold"], 5 * (reward + score / 600)) << "the refused Main Menu banked nothing before the bonus";
  EXPECT_EQ(record["DailyRewardCount"], 0);
  // A new record carries a spin time one day in the past, far beyond the two-hour cooldown.
  // Finding it unchanged shows that the refused wheel did not use up the free spin.
  EXPECT_TRUE(IsAboutNow(record, "TimeLuckyWheel", -86400)) << "the free spin is still waiting";
}

// ---- the Back key through the menus, and leaving the game ----

TEST_F(ScriptedSession, BackKeyWalksBackToTheMainScreenWhichAsksAndQuittingEndsTheRunWithTheSaveKept) {
  // The three Escapes on the main screen open the question, close it and open it again, so that
  // ButtonQuit can be clicked. The last dump step lies after the quit and is there only to show
  // that it is not reached.
  const std::string script = std::string("wait 1\n") +
                             "click OnClickLucky\n"
                             "wait 1\n"
                             "key Escape\n"
                             "wait 1\n" +
                             DumpStep("wheel-closed.json") +
                             "click OnClickFreePlay\n"
                             "wait 1\n"
                             "key AC Back\n"
                             "wait 1\n" +
                             DumpStep("back-from-free-play.json") +
                             "key Escape\n"
                             "wait 1\n" +
                             DumpStep("asked.json") +
                             "key Escape\n"
                             "wait 1\n" +
                             DumpStep("stayed.json") +
                             "key Escape\n"
                             "wait 1\n"
                             "click ButtonQuit\n"
                             "wait 5\n" +
                             DumpStep("never.json");
  const RunResult run = Run("back", script);
  // Quitting from within the game has to count as a proper end of the run, although steps of the
  // script are left over.
  ASSERT_TRUE(run.ok()) << run.Describe();

  const Dump wheelClosed = ReadDump("wheel-closed.json");
  EXPECT_EQ(wheelClosed.Screen(), "MainScreen");
  EXPECT_FALSE(wheelClosed.HasPopup("PopupLuckyWheel"));
  // This step used the key name "AC Back" instead of "Escape", so both names have to lead one
  // screen back.
  EXPECT_EQ(ReadDump("back-from-free-play.json").Screen(), "MainScreen");
  const Dump asked = ReadDump("asked.json");
  EXPECT_EQ(asked.Screen(), "MainScreen");
  EXPECT_TRUE(asked.HasPopup("PopupQuit"));
  const Dump stayed = ReadDump("stayed.json");
  EXPECT_FALSE(stayed.HasPopup("PopupQuit")) << "Back on the question stays";
  // Checked on the file itself, because ReadDump expects a dump that was written.
  EXPECT_FALSE(fs::exists(File("never.json"))) << "the run ended at the quit";
  // Reading the record after the quit shows that leaving in this way keeps a readable save, with
  // its gold and its list of songs intact.
  const Json record = Record();
  EXPECT_EQ(record["Gold"], 0);
  EXPECT_EQ(record["ListUnlockSong"].size(), 54u);
}

}  // namespace
}  // namespace e2e
