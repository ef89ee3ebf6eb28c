// A game killed at any moment while it saves its record loses nothing it had saved: the next start reads a
// whole record holding at least every save that returned before the kill.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/Database.h"
#include "engine/object/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSongs = 54;

// Every number in the record follows from the save's counter (the gold), so a torn or mixed record shows.
GameData RecordOfSave(int32_t counter) {
  GameData d;
  d.Gold = counter;
  d.ListUnlockSong.assign(kSongs, counter % 2 == 0);
  for (auto* list : d.ScoreAndGradeLists()) list->assign(kSongs, counter % 7);
  d.ListScoreFreeHard.assign(kSongs, counter);
  d.EndlessScore = counter;
  return d;
}

// Helper mode of this test program: with LANEBEAT_RECORD_SAVE_LOOP_DIR set, it goes on from the record saved
// in that folder, saving the next one over and over and writing one byte to stdout after each save returns,
// until it is killed.
int RunRecordSaveLoopIfAsked() {
  const char* dir = std::getenv("LANEBEAT_RECORD_SAVE_LOOP_DIR");
  if (!dir) return 0;
  engine::log::SetEcho(false);
  engine::FilePreferenceStore store(dir);
  const auto last = Database::LoadData(store);
  for (int32_t counter = last ? last->Gold + 1 : 1;; ++counter) {
    Database::SaveData(RecordOfSave(counter), store);
    if (::write(STDOUT_FILENO, "s", 1) != 1) _exit(3);
  }
}
[[maybe_unused]] const int kRecordSaveLoop = RunRecordSaveLoopIfAsked();

}  // namespace

TEST(KilledSave, EverySaveThatReturnedSurvivesAKillAtAnyMoment) {
  const fs::path dir = fs::temp_directory_path() / ("lanebeat-killed-save-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::string> errors;
  engine::log::SetEcho(false);
  auto previousSink = engine::log::SetSink([&](engine::log::Level level, std::string_view line) {
    if (level == engine::log::Level::Error) errors.emplace_back(line);
  });

  std::mt19937 rng(20261223);
  int32_t saved = 0;  // the counter every returned save has reached so far
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      ::setenv("LANEBEAT_RECORD_SAVE_LOOP_DIR", dir.c_str(), 1);
      ::execl("/proc/self/exe", "record-save-loop", static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(fds[1]);
    // Wait for a random number of returned saves (0: the kill may land while it opens the store), then
    // spin a random while so the kill lands anywhere inside the next one.
    const int saves = int(rng() % 20);
    char byte;
    for (int i = 0; i < saves; ++i) ASSERT_EQ(::read(fds[0], &byte, 1), 1) << "the save loop stopped on its own";
    volatile unsigned spin = 0;
    for (unsigned i = 0, n = rng() % 300000; i < n; ++i) spin = spin + i;
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop exited with " << status;

    errors.clear();
    engine::FilePreferenceStore store(dir.string());
    bool repaired = false;
    const auto record = Database::LoadData(store, &repaired);
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_FALSE(repaired);
    if (saved + saves == 0) continue;
    ASSERT_NE(record, nullptr) << "a save had returned, yet no record is there";
    EXPECT_GE(record->Gold, saved + saves) << "a save that returned was lost";
    EXPECT_EQ(record->ToJson(), RecordOfSave(record->Gold).ToJson()) << "the record is a mix of two saves";
    saved = record->Gold;
  }
  EXPECT_GT(saved, 0);
  engine::log::SetSink(previousSink);
  engine::log::SetEcho(true);
  fs::remove_all(dir);
}
