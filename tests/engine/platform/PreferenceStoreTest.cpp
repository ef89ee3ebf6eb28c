#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "engine/object/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PreferenceStore.h"

namespace fs = std::filesystem;
using engine::FilePreferenceStore;

namespace {

// The payload saved with counter `i`: its length and letters follow from `i`, so a torn or mixed write shows.
std::string Payload(int i) { return std::string(size_t(1 + (i * 7919) % 20000), char('a' + i % 26)); }

// Helper mode of this test program: with LANEBEAT_SAVE_LOOP_DIR set, it saves a store in that folder over and
// over, writing one byte to stdout after each save, until it is killed.
int RunSaveLoopIfAsked() {
  const char* dir = std::getenv("LANEBEAT_SAVE_LOOP_DIR");
  if (!dir) return 0;
  engine::log::SetEcho(false);
  FilePreferenceStore store(dir);
  for (int i = 1;; ++i) {
    store.SetString("Counter", std::to_string(i));
    store.SetString("Payload", Payload(i));
    store.Save();
    if (::write(STDOUT_FILENO, "s", 1) != 1) _exit(3);
  }
}
[[maybe_unused]] const int kSaveLoopHelper = RunSaveLoopIfAsked();

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

class StoreDir : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() /
                 ("lanebeat-prefs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<std::string> errors;
  engine::log::Sink previousSink;

  StoreDir() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::log::SetEcho(false);
    previousSink = engine::log::SetSink([this](engine::log::Level level, std::string_view line) {
      if (level == engine::log::Level::Error) errors.emplace_back(line);
    });
  }
  ~StoreDir() override {
    engine::log::SetSink(previousSink);
    engine::log::SetEcho(true);
    fs::remove_all(dir);
  }
  fs::path prefs() const { return dir / "prefs.json"; }
};

}  // namespace

TEST(MemoryPreferenceStore, KeepsTextByKeyAndCountsSaves) {
  engine::MemoryPreferenceStore store;
  EXPECT_FALSE(store.HasKey("GameData"));
  EXPECT_EQ(store.GetString("GameData", "none"), "none");
  store.SetString("GameData", "{\"Gold\":1}");
  store.SetString("GameData", "{\"Gold\":2}");
  EXPECT_TRUE(store.HasKey("GameData"));
  EXPECT_EQ(store.GetString("GameData"), "{\"Gold\":2}");
  store.DeleteKey("GameData");
  EXPECT_FALSE(store.HasKey("GameData"));
  EXPECT_EQ(store.saveCount(), 0);
  store.Save();
  EXPECT_EQ(store.saveCount(), 1);
}

TEST_F(StoreDir, SavedValuesComeBackInTheNextRunWithThePreviousCopyBeside) {
  {
    FilePreferenceStore store(dir.string());
    store.SetString("GameData", "first \"quoted\"\nline");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bak"));  // nothing to keep yet
    store.SetString("GameData", "second");
    store.SetString("Other", "x");
    ASSERT_TRUE(store.Save());
  }
  FilePreferenceStore again(dir.string());
  EXPECT_EQ(again.GetString("GameData"), "second");
  EXPECT_EQ(again.GetString("Other"), "x");
  EXPECT_TRUE(again.setAsidePath().empty());

  std::map<std::string, std::string, std::less<>> backup;
  std::string reason;
  ASSERT_TRUE(FilePreferenceStore::Parse(ReadFile(dir / "prefs.json.bak"), backup, reason)) << reason;
  EXPECT_EQ(backup.at("GameData"), "first \"quoted\"\nline");
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(StoreDir, MissingFileIsAnEmptyStoreWithoutComplaint) {
  FilePreferenceStore store(dir.string());
  EXPECT_FALSE(store.HasKey("GameData"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(StoreDir, MissingFileWithAPreviousCopyStartsFromTheCopy) {
  WriteFile(dir / "prefs.json.bak", "{\"GameData\": \"from the copy\"}");
  FilePreferenceStore store(dir.string());
  EXPECT_EQ(store.GetString("GameData"), "from the copy");
  EXPECT_TRUE(errors.empty());
  ASSERT_TRUE(store.Save());
  EXPECT_NE(ReadFile(prefs()).find("from the copy"), std::string::npos);
}

TEST_F(StoreDir, UnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"cut short", "{\"GameData\": \"{\\\"Gold\\\": 12", "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"not an object", "[\"GameData\"]", "not a JSON object"},
      {"value not text", "{\"GameData\": {\"Gold\": 1}}", "\"GameData\" is not text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    errors.clear();
    WriteFile(prefs(), c.text);
    WriteFile(dir / "prefs.json.bak", "{\"GameData\": \"good\"}");

    FilePreferenceStore store(dir.string());
    EXPECT_FALSE(store.HasKey("GameData"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("prefs.json.unreadable"), std::string::npos) << errors[0];
    EXPECT_EQ(store.setAsidePath(), (dir / "prefs.json.unreadable").string());
    EXPECT_EQ(ReadFile(dir / "prefs.json.unreadable"), c.text);
    // The last good copy is moved out of the way of the saves to come.
    EXPECT_EQ(ReadFile(dir / "prefs.json.bak.kept"), "{\"GameData\": \"good\"}");

    store.SetString("GameData", "fresh");
    ASSERT_TRUE(store.Save());
    store.SetString("GameData", "fresher");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(dir / "prefs.json.unreadable"), c.text);
    EXPECT_EQ(ReadFile(dir / "prefs.json.bak.kept"), "{\"GameData\": \"good\"}");
  }
}

TEST_F(StoreDir, ASecondDamagedFileDoesNotReplaceTheFirstOneSetAside) {
  WriteFile(prefs(), "garbage one");
  { FilePreferenceStore store(dir.string()); }
  WriteFile(prefs(), "garbage two");
  FilePreferenceStore store(dir.string());
  EXPECT_EQ(ReadFile(dir / "prefs.json.unreadable"), "garbage one");
  EXPECT_EQ(ReadFile(dir / "prefs.json.unreadable-2"), "garbage two");
  EXPECT_EQ(store.setAsidePath(), (dir / "prefs.json.unreadable-2").string());
}

TEST_F(StoreDir, SaveIntoAFolderThatCannotBeWrittenFailsAndKeepsTheValues) {
  const fs::path blocked = dir / "blocked";
  WriteFile(blocked, "a file where the data folder should be");
  FilePreferenceStore store(blocked.string());
  errors.clear();  // opening already said that the folder cannot be read
  store.SetString("GameData", "kept in memory");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetString("GameData"), "kept in memory");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not saved"), std::string::npos) << errors[0];
}

// A process killed at any moment while it saves never leaves a store that the next run cannot read.
TEST_F(StoreDir, KilledWhileSavingLeavesAReadableStore) {
  std::mt19937 rng(20261222);
  constexpr int kRounds = 40;
  int roundsWithData = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      ::setenv("LANEBEAT_SAVE_LOOP_DIR", dir.c_str(), 1);
      ::execl("/proc/self/exe", "save-loop", static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(fds[1]);
    // Let it finish a random number of saves (0 = kill it while it may still be opening the store), then
    // spin a random while so the kill lands anywhere inside a save.
    const int saves = int(rng() % 25);
    char byte;
    for (int i = 0; i < saves; ++i) ASSERT_EQ(::read(fds[0], &byte, 1), 1) << "the save loop stopped on its own";
    volatile unsigned spin = 0;
    for (unsigned i = 0, n = rng() % 400000; i < n; ++i) spin = spin + i;
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop exited with " << status;

    errors.clear();
    FilePreferenceStore store(dir.string());
    EXPECT_TRUE(store.setAsidePath().empty()) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty()) << errors[0];
    if (store.HasKey("Counter")) {
      ++roundsWithData;
      const int counter = std::stoi(store.GetString("Counter"));
      EXPECT_EQ(store.GetString("Payload"), Payload(counter)) << "counter " << counter;
    }
  }
  EXPECT_GT(roundsWithData, 0);
}
