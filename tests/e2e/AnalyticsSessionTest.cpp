// A player's session as the analytics service sees it: a free-play song won at HARD, then an endless run lost.
// Two runs of the real program on one data folder (the first plays itself with --autoplay, the second leaves
// the endless notes unhit); analytics.jsonl must hold the events in the order they happened.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// One record of the analytics file. The parameters stay as JSON, so a test can look up single
// values or compare the whole.
struct Line {
  std::string type, name;
  nlohmann::json parameters;
};

// Returns the records in file order. A missing file gives an empty list, because the first getline
// fails; a malformed line or a record without one of the three keys throws and so fails the test.
std::vector<Line> ReadAnalytics(const fs::path& file) {
  std::vector<Line> lines;
  std::ifstream in(file);
  for (std::string text; std::getline(in, text);) {
    if (text.empty()) continue;
    auto j = nlohmann::json::parse(text);
    lines.push_back({j.at("type"), j.at("name"), j.at("parameters")});
  }
  return lines;
}

// Returns what std::system returns, which is a wait status and not a plain exit code, so callers
// compare it with 0. The script's file name comes from a hash of its text, which lets two scripts
// share `dir`, while out.txt is overwritten by each run. The data folder is left as it is, so a
// second call continues from the first one's files.
int RunGame(const fs::path& dir, const std::string& script, const std::string& extra) {
  const fs::path scriptFile = dir / ("script-" + std::to_string(std::hash<std::string>{}(script)) + ".txt");
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the game opens it.
  std::ofstream(scriptFile) << script;
  const std::string command = std::string("'") + LANEBEAT_EXE + "' --headless --data-dir '" + (dir / "data").string() +
                              "' --script '" + scriptFile.string() + "' " + extra + " > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  return std::system(command.c_str());
}

TEST(AnalyticsSession, FreePlayWinThenEndlessLossAreRecordedInOrder) {
  const fs::path dir = fs::temp_directory_path() / ("lanebeat-analytics-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  // Two clicks to the right must bring the row to HARD; the expect step checks this before Play is
  // pressed.
  const std::string freePlayWin =
      "wait 1.5\n"
      "click MainScreen/OnClickFreePlay\n"
      "wait 1\n"
      "click Row0/btnDiffRight\n"
      "click Row0/btnDiffRight\n"
      "expect Row0/txtDiff text HARD\n"
      "click Row0/btnPlay\n"
      "wait 55\n"
      "expect WinScreen/txtPerfect text ^Perfect:100%$\n"
      "wait 3.5\n"
      "click WinScreen/btnClose\n"
      "wait 1\n";
  ASSERT_EQ(RunGame(dir, freePlayWin, "--autoplay"), 0) << "see " << (dir / "out.txt");

  const std::string endlessLoss =
      "wait 1.5\n"
      "click MainScreen/btnEndless\n"
      "wait 45\n"
      "expect LoseScreen/txtTitle text .\n";
  ASSERT_EQ(RunGame(dir, endlessLoss, ""), 0) << "see " << (dir / "out.txt");

  std::vector<std::string> events;
  int properties = 0;
  const std::vector<Line> lines = ReadAnalytics(dir / "data" / "analytics.jsonl");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].name, "last_login");
  EXPECT_EQ(lines[1].name, "app_version");
  // User properties are counted apart from events: the second launch writes its own in the middle
  // of the file, where they would break the comparison of event order. Two launches with two
  // properties each give the 4 expected below.
  for (const Line& l : lines) {
    if (l.type == "user_property") {
      ++properties;
      continue;
    }
    events.push_back(l.name);
    if (l.name == "PlaySong") {
      EXPECT_EQ(l.parameters.value("Song", ""), "Tutorial");
      EXPECT_EQ(l.parameters.value("Mode", ""), "FREE_PLAY");
      EXPECT_EQ(l.parameters.value("Difficult", ""), "HARD");
    }
    if (l.name == "LoseEndless") {
      EXPECT_TRUE(l.parameters.empty());
    }
  }
  EXPECT_EQ(events, (std::vector<std::string>{"PlaySong", "WinSong", "PlayEndless", "LoseEndless"}));
  EXPECT_EQ(properties, 4) << "the two user properties, once per launch";
  // A failed EXPECT still gets here, while a failed ASSERT returns earlier and leaves out.txt for
  // its message to point at.
  fs::remove_all(dir);
}

// What analytics.jsonl holds, without the times: one "type name parameters" line per record.
std::vector<std::string> Recorded(const fs::path& file) {
  std::vector<std::string> out;
  // dump() writes object keys in sorted order, so two records with equal parameters give equal
  // text whatever order they were written in.
  for (const Line& l : ReadAnalytics(file)) out.push_back(l.type + " " + l.name + " " + l.parameters.dump());
  return out;
}

// Starts each mode twice, through the menus and then by command line, each time with no saved
// data, and expects identical records from both.
TEST(AnalyticsSession, AGameStartedFromTheCommandLineSendsWhatTheMenusSend) {
  struct Case {
    const char* name;
    const char* menus;     // the script that starts the game through the menus
    const char* commandLine;
  } cases[] = {
      {"free", "click MainScreen/OnClickFreePlay\nwait 1\nclick Row0/btnDiffRight\nclick Row0/btnDiffRight\n"
               "click Row0/btnPlay\n",
       "--mode free --song 0 --diff hard"},
      {"story", "click MainScreen/OnClickStory\nwait 1\nclick ButtonRightSong\nclick ButtonRightSong\n"
                "click ButtonRightDiff\nclick ButtonTry\n",
       "--mode story --week 2 --diff normal"},
      {"endless", "click MainScreen/btnEndless\n", "--mode endless"},
  };
  const fs::path dir = fs::temp_directory_path() / ("lanebeat-analytics-mode-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(RunGame(dir, std::string("wait 1.5\n") + c.menus + "wait 3\n", ""), 0) << "see " << (dir / "out.txt");
    const std::vector<std::string> menus = Recorded(dir / "data" / "analytics.jsonl");
    // Both runs would otherwise add to the same analytics.jsonl, and the second would start from
    // the first one's saved record.
    fs::remove_all(dir / "data");
    // The 4.5 s equal the 1.5 s and 3 s placed around the menu steps above.
    ASSERT_EQ(RunGame(dir, "wait 4.5\n", c.commandLine), 0) << "see " << (dir / "out.txt");
    const std::vector<std::string> commandLine = Recorded(dir / "data" / "analytics.jsonl");
    // A launch writes two user properties by itself, so more than two records means that at least
    // one event was sent. Without this check, two runs that both failed to start a game would
    // compare equal.
    ASSERT_GT(menus.size(), 2u) << "the menus' run recorded its start";
    EXPECT_EQ(commandLine, menus);
  }
  fs::remove_all(dir);
}

}  // namespace
