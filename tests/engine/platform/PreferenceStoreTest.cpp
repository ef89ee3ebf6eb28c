#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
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

TEST_F(StoreDir, DamagedFileIsSetAsideAndTheGameGoesOnFromThePreviousCopy) {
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
  for (const bool withBackup : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withBackup ? ", with a previous copy" : ", alone"));
      fs::remove_all(dir);
      fs::create_directories(dir);
      errors.clear();
      WriteFile(prefs(), c.text);
      if (withBackup) WriteFile(dir / "prefs.json.bak", "{\"GameData\": \"good\"}");

      FilePreferenceStore store(dir.string());
      EXPECT_EQ(store.GetString("GameData", "none"), withBackup ? "good" : "none");
      EXPECT_EQ(store.restoredFromBackup(), withBackup);
      EXPECT_FALSE(store.readOnly());
      ASSERT_EQ(errors.size(), 1u) << "said once";
      EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find("prefs.json.unreadable"), std::string::npos) << errors[0];
      EXPECT_EQ(errors[0].find("prefs.json.bak") != std::string::npos, withBackup) << errors[0];
      EXPECT_EQ(store.setAsidePath(), (dir / "prefs.json.unreadable").string());
      EXPECT_EQ(ReadFile(dir / "prefs.json.unreadable"), c.text);

      // The damaged text never becomes the backup, and the saves that follow keep what was set aside.
      store.SetString("GameData", "fresh");
      ASSERT_TRUE(store.Save());
      store.SetString("GameData", "fresher");
      ASSERT_TRUE(store.Save());
      EXPECT_EQ(ReadFile(dir / "prefs.json.unreadable"), c.text);
      std::map<std::string, std::string, std::less<>> backup;
      std::string reason;
      ASSERT_TRUE(FilePreferenceStore::Parse(ReadFile(dir / "prefs.json.bak"), backup, reason)) << reason;
      EXPECT_EQ(backup.at("GameData"), "fresh");
      EXPECT_EQ(errors.size(), 1u);
    }
  }
}

// Anything but a missing file or damaged text (here a folder where the file should be, which root cannot read
// either) leaves every file as it is for the whole run.
TEST_F(StoreDir, AReadErrorLeavesTheStoreReadOnlyAndEveryFileAsItIs) {
  struct Case {
    const char* name;
    const char* unreadable;  // which of the two names is a folder
  } cases[] = {{"the store", "prefs.json"}, {"the previous copy of a missing store", "prefs.json.bak"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir / c.unreadable);
    WriteFile(dir / c.unreadable / "inside", "kept");
    errors.clear();

    FilePreferenceStore store(dir.string());
    EXPECT_TRUE(store.readOnly());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nothing will be saved"), std::string::npos) << errors[0];
    store.SetString("GameData", "new");
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(errors.size(), 2u) << "the refused saves are said once";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{c.unreadable});
    EXPECT_EQ(ReadFile(dir / c.unreadable / "inside"), "kept");
  }
}

TEST_F(StoreDir, TheBackupKeepsThePreviousDistinctRecord) {
  auto backup = [&] {
    std::map<std::string, std::string, std::less<>> values;
    std::string reason;
    EXPECT_TRUE(FilePreferenceStore::Parse(ReadFile(dir / "prefs.json.bak"), values, reason)) << reason;
    return values["GameData"];
  };
  {
    FilePreferenceStore store(dir.string());
    store.SetString("GameData", "A");
    ASSERT_TRUE(store.Save());
    store.SetString("GameData", "B");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(backup(), "A");
    ASSERT_TRUE(store.Save());  // unchanged: nothing is written, the backup stays one record behind
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(backup(), "A");
  }
  // The next run saves what it loaded several times over: the backup is still the record before it.
  FilePreferenceStore again(dir.string());
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(again.Save());
  EXPECT_EQ(backup(), "A");
  again.SetString("GameData", "C");
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(backup(), "B");
  EXPECT_TRUE(errors.empty()) << errors[0];
}

// A link planted where the old writer put its temporary (or at any fixed name) is never written through: each
// save makes a new file of its own, exclusively.
TEST_F(StoreDir, ALinkAtTheTemporaryNameIsLeftUntouched) {
  const fs::path victim = dir / "victim.txt";
  WriteFile(victim, "someone else's file");
  fs::create_symlink(victim, dir / "prefs.json.tmp");
  fs::create_symlink(victim, dir / "prefs.json.bak.tmp");
  // A temporary left by a killed save is cleared at the next opening; links are not.
  WriteFile(dir / "prefs.json.tmp-k1ll3d", "half a save");
  fs::create_symlink(victim, dir / "prefs.json.tmp-l1nked");
  {
    FilePreferenceStore store(dir.string());
    for (int i = 0; i < 5; ++i) {
      store.SetString("GameData", "save " + std::to_string(i));
      ASSERT_TRUE(store.Save());
    }
  }
  EXPECT_EQ(ReadFile(victim), "someone else's file");
  EXPECT_TRUE(fs::is_symlink(dir / "prefs.json.tmp"));
  EXPECT_TRUE(fs::is_symlink(dir / "prefs.json.bak.tmp"));
  EXPECT_TRUE(fs::is_symlink(dir / "prefs.json.tmp-l1nked"));
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp-k1ll3d"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.bak", "prefs.json.bak.tmp", "prefs.json.tmp",
                                             "prefs.json.tmp-l1nked", "victim.txt"}));
  FilePreferenceStore again(dir.string());
  EXPECT_EQ(again.GetString("GameData"), "save 4");
}

// The log and the analytics file append; through a planted link they would append to another file.
TEST_F(StoreDir, TheLogAndAppendedFilesDoNotFollowLinks) {
  const fs::path victim = dir / "victim.txt";
  WriteFile(victim, "someone else's file");
  fs::create_symlink(victim, dir / "lanebeat.log");
  EXPECT_FALSE(engine::log::SetFile((dir / "lanebeat.log").string()));
  engine::log::Info("a line");
  engine::log::SetFile("");
  std::string error;
  EXPECT_LT(engine::OpenForAppend((dir / "lanebeat.log").string(), error), 0);
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(victim), "someone else's file");
  const int fd = engine::OpenForAppend((dir / "plain.log").string(), error);
  ASSERT_GE(fd, 0) << error;
  ::close(fd);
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
