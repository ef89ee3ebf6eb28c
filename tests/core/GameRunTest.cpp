// Whole runs of the lanebeat program in a fresh data folder: what a first and a second start leave on disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/platform/TrustedClock.h"

namespace fs = std::filesystem;

namespace {

// status is the wait status from pclose, not the exit code: on Linux an exit code of 2 arrives as
// 512, so compare through WEXITSTATUS unless expecting 0. It stays -1 if the pipe cannot be
// opened.
struct Output {
  int status = -1;
  std::string out;
};

// The command goes through the shell, which splits args at spaces, so no single argument may
// contain one. Error output is discarded and out holds standard output only.
Output RunLanebeat(const std::string& args) {
  Output o;
  const std::string command = std::string(LANEBEAT_EXE) + " " + args + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return o;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) o.out.append(buf.data(), n);
  // The output is read to its end first, because closing the pipe early could cut off a child that
  // is still writing. pclose then waits for the child to exit.
  o.status = ::pclose(pipe);
  return o;
}

// A missing file reads as an empty string, so a search in it fails the test in the ordinary way.
// Binary mode keeps the bytes comparable one for one.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

struct Pending {
  int id = 0;
  engine::DateTime fire{};
  std::string channel, text;
};

// "id  fire-time  channel  text"
Pending ParsePending(const std::string& line) {
  Pending p;
  std::istringstream in(line);
  std::string fire;
  in >> p.id >> fire >> p.channel;
  // The first three fields end at white space, so a channel cannot contain any. The text can:
  // separators are skipped, then the rest of the line is taken whole.
  std::getline(in >> std::ws, p.text);
  auto t = engine::ParseIso8601(fire);
  EXPECT_TRUE(t) << line;
  // ASSERT macros need a void function, so a bad time is recorded as a failure above and replaced
  // here to let the test go on.
  p.fire = t.value_or(engine::MinDateTime());
  return p;
}

class GameRun : public ::testing::Test {
 protected:
  // Process id and test name together keep tests running side by side out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("lanebeat-run-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Clears what an earlier process with the same id may have left; removing a folder that does not
  // exist is no error.
  GameRun() { fs::remove_all(dir); }
  ~GameRun() override { fs::remove_all(dir); }

  std::string Game(int frames = 60) {
    return "--headless --data-dir " + dir.string() + " --frames " + std::to_string(frames);
  }
  // Asks a separate process for the pending list, so what it returns must have survived the game's
  // exit.
  std::vector<Pending> Notifications() {
    Output o = RunLanebeat("notifications --data-dir " + dir.string());
    EXPECT_EQ(o.status, 0);
    std::vector<Pending> out;
    for (const auto& line : Lines(o.out)) out.push_back(ParsePending(line));
    return out;
  }
  GameData Record() {
    // The record is stored as text inside the store, so it is parsed twice: the outer object
    // yields a string under GameData, and FromJson reads that string.
    auto prefs = nlohmann::json::parse(ReadFile(dir / "prefs.json"));
    std::string error;
    auto d = GameData::FromJson(prefs.at("GameData").get<std::string>(), error);
    EXPECT_TRUE(d) << error;
    return d.value_or(GameData{});
  }
};

}  // namespace

TEST_F(GameRun, FirstRunWritesAFullRecordAndOneReminderADayAhead) {
  // Taken on both sides of the run, so a time set during it must lie between the two, shifted by a
  // day.
  const engine::DateTime before = engine::RealTrustedClock::DeviceLocalNow();
  ASSERT_EQ(RunLanebeat(Game()).status, 0);
  const engine::DateTime after = engine::RealTrustedClock::DeviceLocalNow();

  GameData d = Record();
  EXPECT_EQ(d.ListUnlockSong.size(), 54u);
  // A new record has empty lists, so the first start must have filled them all to one common
  // length.
  for (auto* list : d.ScoreAndGradeLists()) EXPECT_EQ(list->size(), 54u);
  EXPECT_TRUE(d.ListUnlockSong[0]);
  EXPECT_FALSE(d.ListUnlockSong[1]);
  EXPECT_EQ(d.LifeCount, 6);
  for (engine::DateTime t : {d.TimeLuckyWheel, d.TimeClaimDailyReward}) {
    // The lower bound gives 1 ms of slack, so a time cut to whole milliseconds on its way through
    // text still passes. Cutting never makes a time later, so the upper bound needs none.
    EXPECT_GE(t, engine::AddSeconds(before, -86400 - 0.001)) << engine::ToIso8601(t);
    EXPECT_LE(t, engine::AddSeconds(after, -86400)) << engine::ToIso8601(t);
  }

  auto pending = Notifications();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].text, "Your daily reward is ready! Comeback and feel the beat now!");
  EXPECT_EQ(pending[0].channel, "GameNotification");
  EXPECT_GE(pending[0].fire, engine::AddSeconds(before, 86400 - 0.001));
  EXPECT_LE(pending[0].fire, engine::AddSeconds(after, 86400));
  EXPECT_EQ(d.AndroidPNIndexes.at(PushNotificationType::REMIND_COMEBACK), pending[0].id);

  // The second start must replace the reminder instead of adding one: still a single entry, under
  // a higher id, and the record follows to the new id.
  ASSERT_EQ(RunLanebeat(Game()).status, 0);
  auto again = Notifications();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_GT(again[0].id, pending[0].id);
  EXPECT_GE(again[0].fire, pending[0].fire);
  EXPECT_EQ(Record().AndroidPNIndexes.at(PushNotificationType::REMIND_COMEBACK), again[0].id);
}

TEST_F(GameRun, DamagedStoreIsKeptAsideAndTheGameStarts) {
  fs::create_directories(dir);
  // The text breaks off inside the inner string, so the outer store itself cannot be parsed. The
  // braces around the stream below close the file before the game starts.
  const std::string damaged = "{\"GameData\": \"{\\\"Gold\\\": 77";
  { std::ofstream(dir / "prefs.json") << damaged; }
  ASSERT_EQ(RunLanebeat(Game()).status, 0);
  EXPECT_EQ(ReadFile(dir / "prefs.json.unreadable"), damaged);
  EXPECT_EQ(Record().ListUnlockSong.size(), 54u);
  const std::string log = ReadFile(dir / "lanebeat.log");
  EXPECT_NE(log.find("prefs.json.unreadable"), std::string::npos) << log;
}

TEST_F(GameRun, BadOptionsAreRefused) {
  // With a bare --frames the next word is the appended --headless, which must not be accepted as a
  // count. The fourth case gives two limits for one run.
  for (const char* args : {"--frames", "--frames ten", "--fixed-dt 0", "--frames 3 --seconds 1", "--bogus"}) {
    EXPECT_EQ(WEXITSTATUS(RunLanebeat(std::string(args) + " --headless --data-dir " + dir.string()).status), 2) << args;
  }
  // Options are refused before a store is written.
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));
}

TEST_F(GameRun, AMissingOrDamagedCatalogueStopsAHeadlessRunNamingTheFileAndTheBuild) {
  const fs::path content = dir / "content";
  fs::create_directories(content);
  struct Case {
    const char* what;
    const char* bytes;  // nullptr: no file at all
  } cases[] = {{"missing", nullptr}, {"damaged", "LBCAT but not really"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ensures the missing case really has no file, and clears the way for the damaged one.
    fs::remove(content / "catalogue.bin");
    if (c.bytes) std::ofstream(content / "catalogue.bin") << c.bytes;
    // The variable is set for this one command, pointing the game at the test's own content
    // folder.
    const std::string command = "LANEBEAT_CONTENT_DIR=" + content.string() + " \"" + LANEBEAT_EXE + "\" " + Game() +
                                " > /dev/null 2>&1";
    // Exit code 1 sets a failed start apart from refused options, which give 2.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    const std::string log = ReadFile(dir / "lanebeat.log");
    EXPECT_NE(log.find((content / "catalogue.bin").string()), std::string::npos) << log;
    EXPECT_NE(log.find("./play"), std::string::npos) << "names the command that builds it: " << log;
    EXPECT_NE(log.find("--target lanebeat_content"), std::string::npos) << log;
  }
}

TEST_F(GameRun, WithoutADisplayAWindowedRunIsRefusedNamingHeadless) {
  // SDL's stand-in drivers draw nowhere: what SDL falls back to when no display is reachable.
  fs::create_directories(dir);
  for (const char* driver : {"dummy", "offscreen"}) {
    SCOPED_TRACE(driver);
    const std::string log = (dir / "out.txt").string();
    // Game() is not used because it would add --headless. Empty display variables keep the run off
    // the desktop session of whoever runs the tests.
    const std::string command = std::string("SDL_VIDEODRIVER=") + driver + " DISPLAY= WAYLAND_DISPLAY= \"" +
                                LANEBEAT_EXE + "\" --data-dir " + dir.string() + " --frames 5 > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadFile(log).find("--headless"), std::string::npos) << ReadFile(log);
  }
}
