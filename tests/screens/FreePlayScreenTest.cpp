/*
 * Drives the free play song list on a fixture and, at the end, the whole game as a separate
 * process. The tests set gold, unlocks and scores in the live record, open the screen, tap buttons
 * inside the rows, then read back labels, sounds, the selection in Context and the record as
 * saved. Rows are found by index and only while in view, so scrolling decides what can be checked.
 * Several tests reopen the screen to tell rows that are kept from rows that are filled again. The
 * final run compares the prefs the game wrote with a dump of the objects it showed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "MenuScreensFixture.h"
#include "core/Database.h"
#include "engine/canvas/Image.h"
#include "screens/FreePlayItem.h"
#include "screens/FreePlayScreen.h"
#include "screens/PopupWarning.h"

using namespace menus_test;

namespace {

// Open has to run first in each test: Row and VisibleNames go through the screen pointer it
// stores, which is null until then.
class FreePlayScreenTest : public MenuTest {
 protected:
  FreePlayScreen* screen = nullptr;

  // Runs a frame before returning, so callers look up rows after an update and not straight after
  // the show. Calling it again in one test is a new visit to the screen.
  FreePlayScreen* Open(bool hot = false) {
    screen = FreePlayScreen::Show(hot);
    EXPECT_NE(screen, nullptr);
    Frames(1);
    return screen;
  }
  // Gives null, with a failure recorded, when the row is scrolled out of view. Callers use the
  // result directly, so ask only for rows that the current scroll position shows.
  FreePlayItem* Row(int row) {
    engine::Object* view = screen->itemScrollView->ViewOfRow(row);
    if (!view) ADD_FAILURE() << "row " << row << " is not in view";
    return view ? view->GetComponent<FreePlayItem>() : nullptr;
  }
  // Names come in the order VisibleRows gives the rows; the sort test compares them with the
  // expected order from the top.
  std::vector<std::string> VisibleNames() {
    std::vector<std::string> names;
    for (int row : screen->itemScrollView->VisibleRows()) names.push_back(Row(row)->txtName->text);
    return names;
  }
  // Loads the record again from storage instead of reading Data(), so a change made only in memory
  // does not show up here. With no save it gives -1, which matches no amount of gold the tests
  // expect.
  int SavedGold() {
    std::unique_ptr<GameData> saved = Database::LoadData();
    return saved ? saved->Gold : -1;
  }
};

// With 600 gold the rows priced 500 and 300 can be bought, while the one at 1200 says OUT OF COIN
// and its button is dead. Row 0 is already unlocked and has no score, so its grade image is off.
TEST_F(FreePlayScreenTest, FirstVisitShowsTheFreeSongAtEasyAndPricesByTheGold) {
  Data().Gold = 600;
  Open();
  EXPECT_EQ(screen->txtGold->text, "600");
  // The visit itself has to lower this flag; nothing else in the test touches it.
  EXPECT_FALSE(Context::Current().FistTimeInFree);
  ASSERT_EQ(screen->itemScrollView->rowCount(), 6);

  FreePlayItem* first = Row(0);
  EXPECT_EQ(first->object().name, "Row0");
  EXPECT_EQ(first->txtName->text, "Opening Tap");
  EXPECT_TRUE(first->groupUnlock->activeSelf());
  EXPECT_FALSE(first->groupLock->activeSelf());
  EXPECT_EQ(first->txtScore->text, "Score : 0");
  EXPECT_FALSE(first->imgPerfect->enabled());
  EXPECT_EQ(first->txtDiff->text, "EASY");

  struct Case {
    int row;
    const char* state;
    const char* cost;
    bool buyable;
  } cases[] = {{1, "UNLOCK", "500", true}, {2, "OUT OF COIN", "1200", false}, {3, "UNLOCK", "300", true}};
  for (const Case& c : cases) {
    FreePlayItem* item = Row(c.row);
    EXPECT_TRUE(item->groupLock->activeSelf()) << c.row;
    EXPECT_EQ(item->txtBuyState->text, c.state) << c.row;
    EXPECT_EQ(item->txtBuyCost->text, c.cost) << c.row;
    EXPECT_EQ(item->btnBuy->interactable, c.buyable) << c.row;
  }
  // The avatar is shown at its own size when it fits the row.
  EXPECT_EQ(first->imgEnemy->spriteName(), "icon_life");
  EXPECT_EQ(first->imgEnemy->rectTransform()->size().x, 128);
}

// Song 3 comes first in this order and song 0 fourth, so row numbers and song numbers differ. That
// makes it possible to see which of the two a row's button uses.
TEST_F(FreePlayScreenTest, HotOrderSortsByHotIndexKeepingCatalogueOrderForTies) {
  Open(true);
  const std::vector<std::string> expected = {"Quiet Static", "Brass Alley", "Lantern Loop", "Opening Tap"};
  const std::vector<std::string> shown = VisibleNames();
  // Must stop the test when fewer than four rows are in view, because the next line builds a range
  // from the first four.
  ASSERT_GE(shown.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4), expected);
  // A row's buttons act on the song it shows: row 0 is song 3.
  ClearSounds();
  ASSERT_TRUE(Tap(Row(0)->object(), "imgCard/groupLock/btnTry"));
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(3));
}

// The position survives a trip to the main screen only if the order asked for is the one already
// shown. Changing it, in either direction, fills the rows anew and puts the scroll at 0.
TEST_F(FreePlayScreenTest, SwitchingOrderRebuildsFromTheTopTheSameOrderKeepsTheRowsAndPosition) {
  Data().Gold = 5000;
  Open(false);
  // A position away from 0, so that a kept scroll can be told from a reset one.
  screen->itemScrollView->SetScrollPosition(500);
  Frames(1);
  MainScreen::Show();
  Open(false);
  EXPECT_FLOAT_EQ(screen->itemScrollView->scrollPosition(), 500);

  MainScreen::Show();
  Open(true);
  EXPECT_FLOAT_EQ(screen->itemScrollView->scrollPosition(), 0);
  EXPECT_EQ(Row(0)->txtName->text, "Quiet Static");

  MainScreen::Show();
  // The scroll was already 0 after the previous switch; the name in row 0 is what shows that the
  // catalogue order is back.
  Open(false);
  EXPECT_FLOAT_EQ(screen->itemScrollView->scrollPosition(), 0);
  EXPECT_EQ(Row(0)->txtName->text, "Opening Tap");
}

// Song 1 costs 500: 1200 leaves 700, and exactly 500 is enough and leaves 0.
TEST_F(FreePlayScreenTest, UnlockingTakesThePriceSavesAtOnceAndTurnsTheRow) {
  struct Case {
    int gold;
    int left;
  } cases[] = {{1200, 700}, {500, 0}};
  for (const Case& c : cases) {
    // The case before has bought song 1, so the record is prepared again, with only song 0
    // unlocked by hand, before the same purchase is repeated.
    SizeRecord(6);
    Data().ListUnlockSong[0] = true;
    Data().Gold = c.gold;
    Context::Current().FistTimeInFree = true;
    Open();
    FreePlayItem* row = Row(1);
    ClearSounds();
    ASSERT_TRUE(Tap(row->object(), "imgCard/groupLock/btnBuy")) << c.gold;
    EXPECT_EQ(Sounds(), std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH});
    EXPECT_EQ(Data().Gold, c.left);
    EXPECT_TRUE(Data().ListUnlockSong[1]);
    EXPECT_EQ(SavedGold(), c.left) << "saved at once";
    EXPECT_EQ(screen->txtGold->text, std::to_string(c.left));
    // The row pointer was taken before the tap and the screen is not reopened, so these checks
    // need the row to change in place. Its difficulty starts at EASY once unlocked.
    EXPECT_TRUE(row->groupUnlock->activeSelf());
    EXPECT_FALSE(row->groupLock->activeSelf());
    EXPECT_EQ(row->txtDiff->text, "EASY");
  }
}

// Both rows are filled while 1300 gold covers either price. Buying the one at 1200 leaves 100, yet
// the row at 500 keeps its live button, so the purchase has to compare the price with the gold at
// the moment of the tap. A refusal changes neither the gold nor the unlock list, and brings the
// row up to date.
TEST_F(FreePlayScreenTest, ARowFilledBeforeAnotherUnlockRefusesWhenTheGoldNoLongerCoversIt) {
  Data().Gold = 1300;
  Open();
  FreePlayItem* cheap = Row(1);   // 500
  FreePlayItem* dear = Row(2);    // 1200
  ASSERT_TRUE(cheap->btnBuy->interactable);
  ASSERT_TRUE(Tap(dear->object(), "imgCard/groupLock/btnBuy"));
  ASSERT_EQ(Data().Gold, 100);
  // The other row still shows what it showed when it was filled.
  ASSERT_TRUE(Tap(cheap->object(), "imgCard/groupLock/btnBuy"));
  EXPECT_EQ(Data().Gold, 100);
  EXPECT_FALSE(Data().ListUnlockSong[1]);
  EXPECT_EQ(SavedGold(), 100);
  EXPECT_EQ(TopPopup(), UI_PANEL::PopupWarning);
  EXPECT_EQ(dynamic_cast<PopupWarning*>(gui->GetTopPopup())->MessageText->text, "Not enough Gold!");
  EXPECT_EQ(cheap->txtBuyState->text, "OUT OF COIN");
  EXPECT_FALSE(cheap->btnBuy->interactable);
}

// Gold goes 400, 250, 700 against prices of 500 and 300. At 400 only row 3 can be bought, at 250
// neither can, at 700 each can. No gold event is sent, so the visit alone must refresh the rows it
// kept.
TEST_F(FreePlayScreenTest, EveryVisitShowsTheCurrentRecordAndGoldInTheRowsKept) {
  Data().Gold = 400;
  Open();
  ASSERT_EQ(Row(0)->txtScore->text, "Score : 0");
  ASSERT_EQ(Row(1)->txtBuyState->text, "OUT OF COIN");  // 500
  ASSERT_EQ(Row(3)->txtBuyState->text, "UNLOCK");       // 300
  Row(0)->OnClickRight();                                // the row's NORMAL stays while it shows song 0

  // Meanwhile a win at NORMAL and gold earned, then spent elsewhere down to 250.
  MainScreen::Show();
  // Written to the NORMAL lists because the row still stands at NORMAL; the score and grade below
  // can only appear if the row kept that step and read the record again.
  Data().ListScoreFreeNormal[0] = 6860;
  Data().ListPerfectFreeNormal[0] = 6;
  Data().Gold = 250;
  Open();
  EXPECT_EQ(Row(0)->txtDiff->text, "NORMAL");
  EXPECT_EQ(Row(0)->txtScore->text, "Score : 6860");
  EXPECT_EQ(Row(0)->imgPerfect->spriteName(), "grade_6");
  EXPECT_TRUE(Row(0)->imgPerfect->enabled());
  EXPECT_EQ(Row(3)->txtBuyState->text, "OUT OF COIN");
  EXPECT_FALSE(Row(3)->btnBuy->interactable);

  MainScreen::Show();
  Data().Gold = 700;
  Open();
  EXPECT_EQ(screen->txtGold->text, "700");
  EXPECT_EQ(Row(1)->txtBuyState->text, "UNLOCK");
  EXPECT_TRUE(Row(1)->btnBuy->interactable);
  EXPECT_TRUE(Row(3)->btnBuy->interactable);
}

// A trial takes the song from the row but fixes the difficulty at NORMAL, and must not touch the
// unlock list.
TEST_F(FreePlayScreenTest, ATrialPlaysTheLockedSongAtNormalAndLeavesItLocked) {
  Open();
  ClearSounds();
  ASSERT_TRUE(Tap(Row(2)->object(), "imgCard/groupLock/btnTry"));
  EXPECT_EQ(Context::Current().modePlay, MODE_PLAY::FREE_PLAY);
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(2));
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::NORMAL);
  // Two sounds, in this order, are already recorded when play starts; the play button of an
  // unlocked row gives CONFIRM alone.
  EXPECT_EQ(soundsAtStart, (std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH, TYPE_SOUND::CONFIRM}));
  EXPECT_EQ(CurrentScreen(), UI_PANEL::PlayScreen);
  EXPECT_EQ(startPlays, 1);
  EXPECT_FALSE(Data().ListUnlockSong[2]);
}

// The steps form a ring: left from EASY wraps to HARD, and right from HARD wraps to EASY, then
// NORMAL. EASY and HARD get different scores and NORMAL none, so each step has its own expected
// text.
TEST_F(FreePlayScreenTest, DifficultyStepsShowTheirScoresAndARefilledRowStartsAtEasy) {
  Data().ListScoreFreeEasy[0] = 1500;
  Data().ListPerfectFreeEasy[0] = 2;
  Data().ListScoreFreeHard[0] = 48000;
  Data().ListPerfectFreeHard[0] = 6;
  Open();
  FreePlayItem* row = Row(0);
  EXPECT_EQ(row->txtScore->text, "Score : 1500");
  EXPECT_EQ(row->imgPerfect->spriteName(), "grade_2");
  ASSERT_TRUE(Tap(row->object(), "imgCard/groupUnlock/btnDiffLeft"));  // EASY -> HARD
  EXPECT_EQ(row->txtDiff->text, "HARD");
  EXPECT_EQ(row->txtScore->text, "Score : 48000");
  EXPECT_EQ(row->imgPerfect->spriteName(), "grade_6");
  EXPECT_TRUE(row->imgPerfect->enabled());
  ASSERT_TRUE(Tap(row->object(), "imgCard/groupUnlock/btnDiffRight"));  // HARD -> EASY
  ASSERT_TRUE(Tap(row->object(), "imgCard/groupUnlock/btnDiffRight"));  // EASY -> NORMAL
  EXPECT_EQ(row->txtScore->text, "Score : 0");
  EXPECT_FALSE(row->imgPerfect->enabled()) << "no score at NORMAL: no grade drawn";

  ClearSounds();
  ASSERT_TRUE(Tap(row->object(), "imgCard/groupUnlock/btnPlay"));
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song(0));
  // Play takes the difficulty the row shows at that moment, here NORMAL after the three steps
  // above.
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::NORMAL);
  EXPECT_EQ(soundsAtStart, std::vector<TYPE_SOUND>{TYPE_SOUND::CONFIRM});

  // Scrolled out of view and back: the row is filled again, at EASY.
  Open();
  Row(0)->OnClickLeft();
  screen->itemScrollView->SetScrollPosition(screen->itemScrollView->maxScroll());
  Frames(1);
  // Makes sure the row really gave up its view. If it had stayed in view, the return to the top
  // would not fill it again and the checks after it would prove nothing about refilling.
  EXPECT_EQ(screen->itemScrollView->ViewOfRow(0), nullptr);
  screen->itemScrollView->SetScrollPosition(0);
  Frames(1);
  EXPECT_EQ(Row(0)->txtDiff->text, "EASY");
  EXPECT_EQ(Row(0)->txtScore->text, "Score : 1500");
}

TEST_F(FreePlayScreenTest, BackReturnsToTheMainScreen) {
  MainScreen::Show();
  Open();
  ClearSounds();
  ASSERT_TRUE(Tap(screen->object(), "Root/ButtonBack"));
  EXPECT_EQ(CurrentScreen(), UI_PANEL::MainScreen);
  EXPECT_EQ(Sounds(), std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH});
}

}  // namespace

// The whole road through the menus in a headless run of the game, checked against the saved record: the
// first daily reward pays for a song, which is unlocked in free play, played to a perfect win at HARD, and
// its gold taken five-fold; the main screen then shows what the record holds.
TEST(FreePlayRun, AFreshRecordUnlocksASongWinsItAtHardAndTheMainScreenShowsTheSavedGold) {
  namespace fs = std::filesystem;
  // A fixed folder under the build tree, wiped before each run: a prefs.json left from an earlier
  // run would mean the game no longer starts from a fresh record. It stays afterwards, so the log
  // can be read after a failure.
  const fs::path dir = fs::path(LANEBEAT_BINARY_DIR) / "test_output" / "free_play_run";
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path script = dir / "script.txt";
  const fs::path dump = dir / "main.json";
  {
    // The inner block closes the stream, so the whole script is on disk before the game is
    // started.
    std::ofstream out(script);
    // Claiming the reward brings the gold to 2500 and unlocking row 1 brings it to 2350, so the
    // song costs 150 in this run. One step left from EASY gives HARD. The waits let popups and
    // screens change before the next click, and the long one covers the song being played through.
    // The dump comes last, once the main screen has had time to settle.
    out << "wait 1.5\n"
           "click MainScreen/OnClickReward\n"
           "wait 1\n"
           "click lsRewardItem0/btnClaim\n"
           "wait 1.5\n"
           "click PopupLuckyWheelReward/Close\n"
           "wait 0.8\n"
           "click PopupDailyReward/Close\n"
           "wait 1.5\n"
           "expect MainScreen/txtGold text ^2500$\n"
           "click MainScreen/OnClickFreePlay\n"
           "wait 1\n"
           "expect Row1/txtBuyState text ^UNLOCK$\n"
           "click Row1/btnBuy\n"
           "wait 0.5\n"
           "expect FreePlayScreen/txtGold text ^2350$\n"
           "click Row1/btnDiffLeft\n"
           "expect Row1/txtDiff text ^HARD$\n"
           "click Row1/btnPlay\n"
           "wait 200\n"
           "expect WinScreen/txtPerfect text ^Perfect:100%$\n"
           "click WinScreen/btnBonus\n"
           "wait 4\n"
           "dump "
        << dump.string() << "\n";
  }
  // The leading assignments are POSIX shell syntax and give SDL its dummy drivers, so no display
  // or sound device is needed. Paths are quoted because they may hold spaces, and both output
  // streams go to the log named in the failure message.
  const std::string command = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \"") + LANEBEAT_EXE +
                              "\" --headless --autoplay --data-dir \"" + (dir / "data").string() + "\" --script \"" +
                              script.string() + "\" > \"" + (dir / "log.txt").string() + "\" 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "log.txt").string();

  std::ifstream prefsFile(dir / "data" / "prefs.json");
  const nlohmann::json prefs = nlohmann::json::parse(prefsFile);
  // GameData is itself JSON text stored as a string inside the prefs, hence the second parse.
  const nlohmann::json record = nlohmann::json::parse(prefs.at("GameData").get<std::string>());
  const int gold = record.at("Gold").get<int>();
  // 2350 is what was left after the unlock, so the difference is the win with its bonus. If a win
  // paid 30, for instance, the bonus would make it 150, which divides by five.
  const int won = gold - 2350;
  EXPECT_GT(won, 0);
  EXPECT_EQ(won % 5, 0) << "the bonus multiplies the win's gold by five";
  EXPECT_TRUE(record.at("ListUnlockSong").at(1).get<bool>());
  EXPECT_GT(record.at("ListScoreFreeHard").at(1).get<int>(), 0);
  EXPECT_EQ(record.at("ListPerfectFreeHard").at(1).get<int>(), 6) << "100% perfect is the top grade";

  std::ifstream dumpFile(dump);
  const nlohmann::json tree = nlohmann::json::parse(dumpFile);
  // Stays empty if the label is not in the dump, so the comparison at the end fails instead of
  // passing by accident.
  std::string shownGold;
  for (const auto& o : tree.at("objects")) {
    const std::string path = o.at("path").get<std::string>();
    if (path.find("MainScreen/Root/groupGold/txtGold") != std::string::npos) shownGold = o.value("text", "");
  }
  EXPECT_EQ(shownGold, std::to_string(gold));
}
