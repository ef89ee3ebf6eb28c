// Whole headless runs of the game driven by scripts through the menus, checked against the saved record
// (prefs.json) and the analytics file afterwards.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The exit code stays -1 when the command could not be started or did not end by a normal exit, so
// a check against 0 catches both.
struct RunResult {
  int exitCode = -1;
  std::string out;
};

// Runs the built game as a separate process and reads what it left on disk. Each test works in a
// directory of its own.
class ScriptedRun : public ::testing::Test {
 protected:
  // The running test's name is part of the path, so tests do not share a record.
  fs::path dir = fs::path(LANEBEAT_BINARY_DIR) / "test_output" / "rewards_runs" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();

  ScriptedRun() {
    // Removes what an earlier run left behind. Otherwise the game would continue from an old
    // record and the sums below would not hold.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  RunResult Run(const std::string& script, const std::string& options) {
    const fs::path file = dir / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    std::ofstream(file) << script;
    // The error stream is merged into the output, so a failed run can print everything through
    // `out`. The paths are not quoted, so they must not contain spaces.
    const std::string command = std::string(LANEBEAT_EXE) + " --headless --data-dir " + (dir / "data").string() +
                                " --script " + file.string() + " " + options + " 2>&1";
    RunResult result;
    // The pointer closes the pipe if reading ends by an exception. On the normal path it is
    // released below, because the close itself returns the exit status and must happen just once.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return result;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe.get())) result.out += buffer.data();
    const int status = ::pclose(pipe.release());
    // `pclose` returns a wait status, not an exit code. A process ended by a signal has no exit
    // code and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  // The preference file is JSON whose "GameData" entry is a string that holds JSON again, so it
  // takes two parses. A file without that entry gives an empty object.
  json Record() {
    std::ifstream in(dir / "data" / "prefs.json");
    // The last argument turns exceptions off, so a missing or broken file becomes a discarded
    // value that can be checked.
    json prefs = json::parse(in, nullptr, false);
    EXPECT_FALSE(prefs.is_discarded()) << "prefs.json is not JSON";
    if (prefs.is_discarded() || !prefs.contains("GameData")) return json::object();
    return json::parse(prefs["GameData"].get<std::string>());
  }

  // The text of the object whose path ends with `suffix` in a dump written by the script.
  std::string DumpText(const std::string& dumpName, const std::string& suffix) {
    // The first object whose path matches and which has a text wins, so a suffix has to be long
    // enough to be unique. A missing dump and a missing text give different markers.
    std::ifstream in(dir / dumpName);
    json dump = json::parse(in, nullptr, false);
    if (dump.is_discarded()) return "<no dump>";
    for (const json& o : dump["objects"]) {
      const std::string path = o.value("path", "");
      if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
          o.contains("text")) {
        return o["text"].get<std::string>();
      }
    }
    return "<none>";
  }

  // Analytics events of a name, parameters as one object each.
  std::vector<json> Events(const std::string& name) {
    std::vector<json> out;
    std::ifstream in(dir / "data" / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      // The file holds one JSON record per line. Lines that do not parse are skipped, and a file
      // that is not there gives an empty list.
      json record = json::parse(line, nullptr, false);
      if (!record.is_discarded() && record.value("name", "") == name) out.push_back(record);
    }
    return out;
  }
};

TEST_F(ScriptedRun, FreshRecordDailyRewardWheelUnlockWinAtHardAndBonus) {
  // The script follows one player from a fresh record to a win. The texts needed for the sums are
  // dumped to files on the way, because the popups and the win screen are gone by the end.
  const std::string script = R"(wait 1.5
click MainScreen/OnClickReward
wait 0.8
click PopupDailyReward/lsRewardItem0/btnClaim
wait 0.6
expect PopupLuckyWheelReward/txtReawrd text ^\+2500$
click PopupLuckyWheelReward/Close
wait 0.5
click PopupDailyReward/Close
wait 0.5
click MainScreen/OnClickLucky
wait 0.8
click PopupLuckyWheel/btnFree
wait 4
dump )" + (dir / "wheel.json").string() + R"(
click PopupLuckyWheelReward/Close
wait 0.5
click PopupLuckyWheel/btnClose
wait 0.5
click MainScreen/OnClickFreePlay
wait 1
click Row1/btnBuy
wait 0.5
click Row1/btnDiffRight
click Row1/btnDiffRight
expect Row1/txtDiff text ^HARD$
click Row1/btnPlay
wait 170
expect WinScreen/txtPerfect text ^Perfect:100%$
dump )" + (dir / "win.json").string() + R"(
click WinScreen/btnBonus
wait 3
dump )" + (dir / "main.json").string() + "\n";
  RunResult run = Run(script, "--autoplay");
  ASSERT_EQ(run.exitCode, 0) << run.out;

  const std::string prize = DumpText("wheel.json", "PopupLuckyWheelReward/Root/groupBox/txtReawrd");
  const std::array<std::string, 6> prizes{"+1", "+5000", "+2000", "+1000", "+500", "+200"};
  // The wheel's draw is not fixed, so the prize is read from the dump and has to be one of the six
  // known texts.
  ASSERT_NE(std::find(prizes.begin(), prizes.end(), prize), prizes.end()) << prize;
  // "+1" is the life prize and adds no gold. For the others the plus sign is dropped: "+500"
  // becomes 500.
  const int wheelGold = prize == "+1" ? 0 : std::stoi(prize.substr(1));

  json record = Record();
  const int price = 150;  // the second song of the catalogue, the cheapest to unlock
  const int score = record["ListScoreFreeHard"][1].get<int>();
  EXPECT_GT(score, 0);
  EXPECT_EQ(record["ListPerfectFreeHard"][1], 6);
  EXPECT_EQ(record["ListUnlockSong"][1], true);
  EXPECT_EQ(record["DailyRewardCount"], 1);
  // A fresh record has 6 lives, and the life prize makes it 7.
  EXPECT_EQ(record["LifeCount"], prize == "+1" ? 7 : 6);
  const std::string won = DumpText("win.json", "WinScreen/Root/groupResult/txtGold");
  ASSERT_EQ(won.front(), '+');
  const int winGold = std::stoi(won.substr(1));
  // Daily reward, wheel prize, minus the song's price, plus five times the win because of the
  // bonus. With a 500 prize and a 200 win that is 2500 + 500 - 150 + 1000 = 3850.
  EXPECT_EQ(record["Gold"], 2500 + wheelGold - price + 5 * winGold);
  // The main screen was dumped three seconds after the bonus, so its text has to have caught up
  // with the record.
  EXPECT_EQ(DumpText("main.json", "MainScreen/Root/groupGold/txtGold"), std::to_string(record["Gold"].get<int>()));
  auto wins = Events("WinSong");
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_EQ(wins[0]["parameters"]["Difficult"], "HARD");
  EXPECT_EQ(wins[0]["parameters"]["Mode"], "FREE_PLAY");
}

TEST_F(ScriptedRun, AStoryWeekWonGoesOnToTheNextWeekWithNext) {
  // The run starts directly in week 1 through the options, so the script just waits for the whole
  // week to finish before it looks for the win screen.
  const std::string script = R"(wait 700
expect WinScreen/txtPerfect text ^Perfect:100%$
click WinScreen/btnNext
wait 3
expect PlayScreen/txtScore text ^0$
)";
  RunResult run = Run(script, "--autoplay --mode story --week 1 --diff normal");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  json record = Record();
  // Story results live at the week's number.
  EXPECT_GT(record["ListScoreStoryNormal"][1].get<int>(), 0);
  EXPECT_EQ(record["ListPerfectStoryNormal"][1], 6);
  EXPECT_GT(record["Gold"].get<int>(), 0);
  auto plays = Events("PlaySong");
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays.back()["parameters"]["Mode"], "STORY_MODE");
  auto wins = Events("WinSong");
  ASSERT_EQ(wins.size(), 1u);
  // The last start is compared with the win by its "Song" value. Equal values would mean that Next
  // had replayed the week just won.
  EXPECT_NE(plays.back()["parameters"]["Song"], wins[0]["parameters"]["Song"]) << "Next starts another week";
}

TEST_F(ScriptedRun, AnEndlessRunLostContinuedLostAgainAndReplayed) {
  // There is no autoplay here, so the hearts run out on their own during each 60-second wait.
  // Continue and Replay both have to bring the hearts back to 6.
  const std::string script = R"(wait 60
expect LoseScreen/txtTitle text OUT OF HEARTS
click LoseScreen/ButtonContinue
wait 1.5
expect PlayScreen/txtHeart text ^6$
wait 60
expect LoseScreen/txtTitle text OUT OF HEARTS
click LoseScreen/ButtonReplay
wait 1
expect PlayScreen/txtHeart text ^6$
wait 60
click LoseScreen/btnClose
wait 1
expect MainScreen/txtGold text ^0$
)";
  RunResult run = Run(script, "--mode endless");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // One loss for the first try, one after Continue and one after Replay. None of them may be
  // logged under the name used for ordinary songs.
  EXPECT_EQ(Events("LoseEndless").size(), 3u);
  EXPECT_TRUE(Events("LoseSong").empty());
  EXPECT_EQ(Record()["Gold"], 0) << "losing pays and costs nothing";
}

}  // namespace
