/*
 * Tests the analytics recorder that appends one JSON object per line to analytics.jsonl in a data
 * folder, together with the reader for that file and the command that summarises it. Writing is
 * allowed only after an asynchronous check has reported Available, so the tests run the check
 * first and then log. Recorders are mostly closed in an inner scope before the file is read back.
 * Later tests drive the same recorder through the started services and run the real executable on
 * the result.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/AnalyticsFile.h"
#include "services/AnalyticManager.h"
#include "services/ServicesFixture.h"

namespace fs = std::filesystem;
using engine::AnalyticsParameter;
using engine::AnalyticsRecord;
using engine::AnalyticsStatus;
using engine::FileAnalytics;

namespace {

// A scratch folder per process and test.
fs::path ScratchDir() {
  // Test info exists only while a test is running, so this can be called from a test body or a
  // fixture's member initialiser, but not from a static initialiser.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::temp_directory_path() /
                 ("lanebeat_services_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
  // Removes leftovers of an earlier process that had the same id, so each test begins with an
  // empty folder.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Turns the callback-style check into a plain return value. The flag is needed because the initial
// NotWritable is also a real outcome: without it, a callback that never ran would look like a
// failed check.
AnalyticsStatus RunCheck(FileAnalytics& file) {
  AnalyticsStatus result = AnalyticsStatus::NotWritable;
  bool called = false;
  file.CheckDependenciesAsync([&](AnalyticsStatus s) {
    result = s;
    called = true;
  });
  // The callback holds references to the two locals above, so it has to finish before this
  // function returns.
  file.WaitForCheck();
  EXPECT_TRUE(called);
  return result;
}

// An exit code of -1 means the command could not be launched or did not end by a normal exit.
struct CommandResult {
  int exitCode = -1;
  std::string out;  // stdout and stderr together
};

CommandResult RunLanebeat(const std::string& args) {
  CommandResult result;
  // Standard error is folded into standard output because popen captures only the latter, and the
  // tests look for messages from both.
  const std::string command = std::string(LANEBEAT_EXE) + " " + args + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return result;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), int(buffer.size()), pipe.get())) result.out += buffer.data();
  // Closing by hand yields the exit status, which the smart pointer would discard. release() gives
  // up ownership first, so the stream is not closed a second time.
  const int status = ::pclose(pipe.release());
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace

TEST(FileAnalytics, WritesNothingUntilTheCheckHasPassed) {
  const fs::path dir = ScratchDir();
  engine::TestTrustedClock clock{*engine::ParseIso8601("2026-12-22T20:00:00")};
  FileAnalytics file(dir.string(), clock);
  const AnalyticsParameter p{"Song", "CopperSkies"};
  // Logged before any check has run. The file is still empty after the check passes, which shows
  // that early calls are dropped rather than held back and written later.
  file.LogEvent("Early", std::span(&p, 1));
  EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));

  ASSERT_EQ(RunCheck(file), AnalyticsStatus::Available);
  EXPECT_TRUE(fs::exists(dir / "analytics.jsonl")) << "the check creates the file";
  EXPECT_TRUE(ReadLines(dir / "analytics.jsonl").empty());
}

TEST(FileAnalytics, AppendsOneLinePerCallWithTimeTypeNameAndOrderedParameters) {
  const fs::path dir = ScratchDir();
  engine::TestTrustedClock clock{*engine::ParseIso8601("2026-12-22T20:00:00")};
  {
    FileAnalytics file(dir.string(), clock);
    ASSERT_EQ(RunCheck(file), AnalyticsStatus::Available);
    file.SetUserProperty("app_version", "1.1.6");
    // Moves the clock by a fraction to cover both time formats: 20:00:00 prints without decimals,
    // and 1.25 seconds later it prints as 20:00:01.250.
    clock.Advance(1.25);
    const std::vector<AnalyticsParameter> params{{"Song", "CopperSkies"}, {"Mode", "FREE_PLAY"}, {"Difficult", "HARD"}};
    file.LogEvent("PlaySong", params);
    // Quotes and newlines in the name and value would break the one-line-per-record format if they
    // were written raw.
    file.LogEvent("Odd \"name\"\n", std::vector<AnalyticsParameter>{{"k", "line\nbreak"}});
  }
  const auto lines = ReadLines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u) << "one line per call, newlines inside texts escaped";
  EXPECT_EQ(lines[0],
            R"({"time":"2026-12-22T20:00:00","type":"user_property","name":"app_version","parameters":{"value":"1.1.6"}})");
  EXPECT_EQ(lines[1],
            R"({"time":"2026-12-22T20:00:01.250","type":"event","name":"PlaySong",)"
            R"("parameters":{"Song":"CopperSkies","Mode":"FREE_PLAY","Difficult":"HARD"}})");
  AnalyticsRecord back;
  std::string error;
  // The third line is parsed back instead of compared as text, so the test fixes the round trip
  // and not the exact spelling of the escapes.
  ASSERT_TRUE(engine::ParseJsonLine(lines[2], back, error)) << error;
  EXPECT_EQ(back.name, "Odd \"name\"\n");
  EXPECT_EQ(back.parameters, (std::vector<AnalyticsParameter>{{"k", "line\nbreak"}}));
}

TEST(FileAnalytics, AppendsToWhatEarlierRunsRecordedAndEndsAnUnfinishedLine) {
  const fs::path dir = ScratchDir();
  {
    std::ofstream out(dir / "analytics.jsonl");
    // The second record has no closing newline. Unless the recorder ends that line first, its own
    // record would be glued to the fragment and both would be unreadable.
    out << R"({"time":"2026-12-21T10:00:00","type":"event","name":"PlayEndless","parameters":{}})" << "\n"
        << R"({"time":"2026-12-21T10:00:05","type":"ev)";  // the run was killed mid-line
  }
  engine::TestTrustedClock clock{*engine::ParseIso8601("2026-12-22T20:00:00")};
  {
    FileAnalytics file(dir.string(), clock);
    ASSERT_EQ(RunCheck(file), AnalyticsStatus::Available);
    file.LogEvent("LoseEndless", {});
  }
  engine::AnalyticsLog log;
  std::string error;
  ASSERT_TRUE(engine::ReadAnalyticsLog((dir / "analytics.jsonl").string(), log, error)) << error;
  // Of three lines, the first and third are read as records and the cut-off second is reported as
  // a problem. Line numbers count from 1, hence 2.
  ASSERT_EQ(log.records.size(), 2u);
  EXPECT_EQ(log.records[0].name, "PlayEndless");
  EXPECT_EQ(log.records[1].name, "LoseEndless");
  ASSERT_EQ(log.problems.size(), 1u);
  EXPECT_EQ(log.problems[0].line, 2);
}

TEST(FileAnalytics, CheckFailsWithTheReasonWhenTheFileCannotBeWritten) {
  const fs::path dir = ScratchDir();
  engine::TestTrustedClock clock{*engine::ParseIso8601("2026-12-22T20:00:00")};
  struct Case {
    fs::path dataDir;
    AnalyticsStatus status;
  } cases[] = {
      {dir / "no" / "such" / "folder", AnalyticsStatus::FolderMissing},
      {dir / "blocked", AnalyticsStatus::NotWritable},  // analytics.jsonl is a folder there
  };
  // A folder occupying the file's name cannot be opened for writing, whatever permissions the
  // test's user has.
  fs::create_directories(dir / "blocked" / "analytics.jsonl");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataDir.string());
    FileAnalytics file(c.dataDir.string(), clock);
    EXPECT_EQ(RunCheck(file), c.status);
    // Logging after a failed check must be harmless: the calls return and leave the disk as it
    // was.
    file.LogEvent("PlaySong", {});
    file.SetUserProperty("UseGun", "true");
  }
  // The missing data folder is reported, not created, not even its first level.
  EXPECT_FALSE(fs::exists(dir / "no"));
  EXPECT_TRUE(fs::is_directory(dir / "blocked" / "analytics.jsonl"));
}

// A symbolic link in place of the log makes the check fail, and the file it points to keeps its
// content through both the check and a later event.
TEST(FileAnalytics, ALinkPlantedAtTheFileIsNotFollowed) {
  const fs::path dir = ScratchDir();
  { std::ofstream(dir / "victim.txt") << "someone else's file\n"; }
  fs::create_symlink(dir / "victim.txt", dir / "analytics.jsonl");
  engine::TestTrustedClock clock{*engine::ParseIso8601("2026-12-22T20:00:00")};
  FileAnalytics file(dir.string(), clock);
  // Any failure status will do here; what matters is that the link is not accepted as a usable
  // log.
  EXPECT_NE(RunCheck(file), AnalyticsStatus::Available);
  const AnalyticsParameter p{"Song", "CopperSkies"};
  file.LogEvent("PlaySong", std::span(&p, 1));
  EXPECT_EQ(ReadLines(dir / "victim.txt"), std::vector<std::string>{"someone else's file"});
}

// Each line breaks one rule, from text that is not JSON at all down to a single parameter of the
// wrong type. The messages are compared in full and name the member or parameter concerned, so a
// reader can find the spot.
TEST(AnalyticsJsonLine, ReadingNamesWhatIsWrong) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"not json", "not JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"type":"event","name":"A","parameters":{}})", "member \"time\" is missing"},
      {R"({"time":1,"type":"event","name":"A","parameters":{}})", "member \"time\" is not text"},
      {R"({"time":"t","type":"signal","name":"A","parameters":{}})",
       "member \"type\" is \"signal\", expected \"event\" or \"user_property\""},
      {R"({"time":"t","type":"event","name":"A"})", "member \"parameters\" is missing"},
      {R"({"time":"t","type":"event","name":"A","parameters":[]})", "member \"parameters\" is not an object"},
      {R"({"time":"t","type":"event","name":"A","parameters":{"Song":5}})", "parameter \"Song\" is not text"},
  };
  for (const Case& c : cases) {
    AnalyticsRecord record;
    std::string error;
    EXPECT_FALSE(engine::ParseJsonLine(c.line, record, error)) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
}

// The services started on the desktop platform, and the command that reads back what they recorded.
class DesktopAnalyticsTest : public ServicesTest {
 protected:
  // Initialised while the fixture is being constructed, when the running test is already known, so
  // the folder carries that test's name.
  fs::path dir = ScratchDir();
};

TEST_F(DesktopAnalyticsTest, RecordedRunReadsBackCountedByName) {
  {
    FileAnalytics file(dir.string(), clock);
    // Puts the file recorder in place of the fixture's in-memory one. Being declared after the
    // recorder, it is destroyed first, so the installed pointer never outlives its target.
    engine::platform::ScopedAnalyticsServices installed(&file, &social, &attribution);
    GameServices* services = AddGameServices();
    AnalyticManager::LogEvent("PlayEndless");  // before the start: dropped
    // One frame starts the services and their check; after the wait, a second frame takes up the
    // result and opens the gate.
    Frames(1);
    file.WaitForCheck();
    Frames(1);
    ASSERT_TRUE(services->FirebaseInited());
    AnalyticManager::LogPlaySong("CopperSkies", MODE_PLAY::FREE_PLAY, Difficult::HARD);
    clock.Advance(90);
    AnalyticManager::LogWinSong("CopperSkies", MODE_PLAY::FREE_PLAY, Difficult::HARD);
    AnalyticManager::LogEvent("PlayEndless");
    clock.Advance(60);
    AnalyticManager::LogEvent("LoseEndless");
    AnalyticManager::LogPlaySong("LanternRun", MODE_PLAY::FREE_PLAY, Difficult::EASY);
    // The services go while the recorder and its installation, both locals of this scope, still
    // exist. The extra frame lets the destruction run before they disappear.
    engine::Destroy(&services->object());
    Frames(1);
  }
  engine::AnalyticsLog log;
  std::string error;
  ASSERT_TRUE(engine::ReadAnalyticsLog((dir / "analytics.jsonl").string(), log, error)) << error;
  std::vector<std::string> names;
  for (const auto& r : log.records) names.push_back(r.name);
  // The start-up properties come first and PlayEndless appears once, after WinSong, so the call
  // made before the start left no trace.
  EXPECT_EQ(names, (std::vector<std::string>{"last_login", "app_version", "PlaySong", "WinSong", "PlayEndless",
                                             "LoseEndless", "PlaySong"}));
  // Equal times are allowed because the clock is not advanced between some calls, such as WinSong
  // and PlayEndless.
  for (size_t i = 1; i < log.records.size(); ++i) EXPECT_LE(log.records[i - 1].time, log.records[i].time);

  const CommandResult shown = RunLanebeat("analytics --data-dir " + dir.string());
  EXPECT_EQ(shown.exitCode, 0) << shown.out;
  // Seven records split into five events and two properties. PlaySong was logged twice and counts
  // 2; names with equal counts stay in order of first appearance, since sorting would put
  // LoseEndless ahead of PlayEndless. Properties also show their latest value.
  const std::string expected = (dir / "analytics.jsonl").string() +
                               ": 5 events, 2 user properties\n"
                               "events:\n"
                               "  PlaySong             2\n"
                               "  WinSong              1\n"
                               "  PlayEndless          1\n"
                               "  LoseEndless          1\n"
                               "user properties:\n"
                               "  last_login           1  (last \"356\")\n"
                               "  app_version          1  (last \"1.1.6\")\n";
  EXPECT_EQ(shown.out, expected);
}

TEST_F(DesktopAnalyticsTest, FailedCheckOnTheDesktopShutsTheGateAndWritesNothing) {
  // A folder under the log's name makes the check end in NotWritable, the word expected in the
  // error line below.
  fs::create_directories(dir / "analytics.jsonl");
  FileAnalytics file(dir.string(), clock);
  engine::platform::ScopedAnalyticsServices installed(&file, &social, &attribution);
  GameServices* services = AddGameServices();
  Frames(1);
  file.WaitForCheck();
  // Running ten frames shows that the failure is logged once and not again on each frame.
  Frames(10);
  AnalyticManager::LogEvent("PlayEndless");
  EXPECT_FALSE(services->FirebaseInited());
  EXPECT_EQ(logs.Lines(engine::log::Level::Error),
            (std::vector<std::string>{"Could not resolve all Firebase dependencies: NotWritable"}));
  engine::Destroy(&services->object());
  Frames(1);
}

// Covers the command's exit codes: 0 when there is no file yet, 1 when some lines could not be
// read, 2 for an unknown option.
TEST(AnalyticsCommand, MissingFileSaysNothingWasRecordedAndBadLinesAreNamed) {
  const fs::path dir = ScratchDir();
  CommandResult empty = RunLanebeat("analytics --data-dir " + dir.string());
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(empty.out, "nothing recorded: " + (dir / "analytics.jsonl").string() + " does not exist\n");

  {
    std::ofstream out(dir / "analytics.jsonl");
    out << R"({"time":"t1","type":"event","name":"PlaySong","parameters":{"Song":"A"}})" << "\n"
        << "\n"
        << R"({"time":"t2","type":"user_property","name":"UseGun","parameters":{"value":"false"}})" << "\n"
        << "{broken\n"
        << R"({"time":"t3","type":"user_property","name":"UseGun","parameters":{"value":"true"}})" << "\n";
  }
  CommandResult shown = RunLanebeat("analytics --data-dir " + dir.string());
  EXPECT_EQ(shown.exitCode, 1) << "a damaged file is reported";
  const std::string path = (dir / "analytics.jsonl").string();
  EXPECT_NE(shown.out.find(path + ": 1 events, 2 user properties\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("  UseGun               2  (last \"true\")\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find(path + " line 4: not JSON; the line is left out of the counts (fix or remove it)"),
            std::string::npos)
      << shown.out;

  CommandResult wrong = RunLanebeat("analytics --bogus");
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.out.find("usage: lanebeat analytics [--data-dir DIR]"), std::string::npos) << wrong.out;
}
