// The lanebeat program on a data folder it must not lose: one game per folder, a record it cannot read left as
// it is, a damaged record restored from the backup, signals that end a run cleanly, and requests on the
// command line that cannot run refused before anything is written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/GameData.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

struct Exit {
  bool finished = false;  // false: still running at the limit, and killed
  bool exited = false;
  int code = -1;
  std::string output;
};

// A game started in the background; its stdout and stderr go to `out`. `prefix` runs it through another
// program (setpriv, to drop root).
class Game {
 public:
  Game(const std::vector<std::string>& args, fs::path out, const std::vector<std::string>& prefix = {})
      : out_(std::move(out)) {
    std::vector<std::string> argv = prefix;
    argv.push_back(LANEBEAT_EXE);
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
      }
      std::vector<char*> raw;
      for (std::string& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::execvp(raw[0], raw.data());
      ::_exit(127);
    }
  }
  ~Game() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  [[nodiscard]] pid_t pid() const { return pid_; }

  Exit Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
    Exit e;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        e.finished = true;
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reaped_ = true;
    e.exited = WIFEXITED(status);
    if (e.exited) e.code = WEXITSTATUS(status);
    e.output = ReadFile(out_);
    return e;
  }

 private:
  fs::path out_;
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// The record under "GameData" of a store file; fails the test when it is not a sound record.
GameData RecordIn(const fs::path& prefs) {
  const Json store = Json::parse(ReadFile(prefs), nullptr, false);
  if (!store.is_object() || !store.contains("GameData") || !store["GameData"].is_string()) {
    ADD_FAILURE() << prefs << " holds no saved record:\n" << ReadFile(prefs);
    return {};
  }
  std::string error;
  std::vector<std::string> repairs;
  auto d = GameData::FromJson(store["GameData"].get<std::string>(), error, &repairs);
  if (!d) ADD_FAILURE() << "the record in " << prefs << " cannot be read: " << error;
  for (const std::string& r : repairs) ADD_FAILURE() << "the record in " << prefs << " needed a repair: " << r;
  return d.value_or(GameData{});
}

class SavedProgressRun : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() /
                 ("lanebeat-progress-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(::getpid()));
  SavedProgressRun() {
    fs::remove_all(dir);
    fs::create_directories(data());
  }
  ~SavedProgressRun() override {
    if (!HasFailure()) {
      fs::remove_all(dir);
    } else {
      std::fprintf(stderr, "the runs' folders are kept in %s\n", dir.c_str());
    }
  }
  [[nodiscard]] fs::path data() const { return dir / "data"; }
  [[nodiscard]] std::vector<std::string> GameArgs(const std::string& frames) const {
    return {"--headless", "--data-dir", data().string(), "--frames", frames};
  }
  // Waits until a game started in the background holds the folder and has made its one start-up save, which
  // always changes prefs.json from `before` (at least the latest time it has seen).
  void WaitUntilStarted(const Game& game, const std::string& before) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string prefs = ReadFile(data() / "prefs.json");
      if (ReadFile(data() / "lanebeat.lock") == std::to_string(game.pid()) + "\n" && !prefs.empty() &&
          prefs != before) {
        // Start-up saves in the first frame; a few more frames and the game sits on its main screen.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the game did not start within 30 s";
  }
};

}  // namespace

// A second game on a folder in use says so and leaves every file alone; the first ends on a signal with its
// record intact and the exit code a shell gives a signal; a killed game's lock does not block the next start.
TEST_F(SavedProgressRun, ASecondGameOnTheFolderIsRefusedAndTheFirstEndsCleanlyOnASignal) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    const std::string previous = ReadFile(data() / "prefs.json");
    Game first(GameArgs("100000000"), dir / "first.out");
    WaitUntilStarted(first, previous);
    const std::string prefsBefore = ReadFile(data() / "prefs.json");
    const std::string backupBefore = ReadFile(data() / "prefs.json.bak");

    Game second(GameArgs("30"), dir / "second.out");
    const Exit refused = second.Wait();
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find("another game is running on the data folder " + data().string() + " (process " +
                                  std::to_string(first.pid()) + ")"),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(ReadFile(data() / "prefs.json"), prefsBefore);
    EXPECT_EQ(ReadFile(data() / "prefs.json.bak"), backupBefore);

    ASSERT_EQ(::kill(first.pid(), signal), 0);
    const Exit stopped = first.Wait(std::chrono::seconds(20));
    ASSERT_TRUE(stopped.finished) << "the game did not stop on the signal";
    ASSERT_TRUE(stopped.exited) << "the game died of the signal instead of ending its run";
    EXPECT_EQ(stopped.code, 128 + signal);
    EXPECT_NE(stopped.output.find("stopped by signal"), std::string::npos) << stopped.output;
    EXPECT_EQ(ReadFile(data() / "prefs.json"), prefsBefore) << "nothing is saved on quitting";
    RecordIn(data() / "prefs.json");
  }
  // A game killed outright leaves its lock file behind; the kernel has dropped the lock itself.
  {
    const std::string previous = ReadFile(data() / "prefs.json");
    Game killed(GameArgs("100000000"), dir / "killed.out");
    WaitUntilStarted(killed, previous);
    ::kill(killed.pid(), SIGKILL);
    killed.Wait();
  }
  ASSERT_TRUE(fs::exists(data() / "lanebeat.lock"));
  Game next(GameArgs("30"), dir / "next.out");
  const Exit e = next.Wait();
  EXPECT_EQ(e.code, 0) << e.output;
}

// Six games started together, round after round: one at a time gets the folder, no save fails, no file tears,
// and the backup is always the record the previous game left.
TEST_F(SavedProgressRun, SixGamesStartedTogetherNeverTearOrLoseTheRecord) {
  const char* asked = std::getenv("LANEBEAT_SHARED_FOLDER_ROUNDS");
  const int rounds = asked ? std::atoi(asked) : 3;
  int ran = 0, refused = 0;
  std::string previous;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::unique_ptr<Game>> games;
    for (int g = 0; g < 6; ++g)
      games.push_back(std::make_unique<Game>(GameArgs("20"), dir / ("game" + std::to_string(g) + ".out")));
    int ranThisRound = 0;
    for (auto& game : games) {
      const Exit e = game->Wait();
      ASSERT_TRUE(e.finished && e.exited);
      EXPECT_EQ(e.output.find("not saved"), std::string::npos) << e.output;
      if (e.code == 0) {
        ++ranThisRound;
      } else {
        EXPECT_EQ(e.code, 1) << e.output;
        EXPECT_NE(e.output.find("another game is running"), std::string::npos) << e.output;
        ++refused;
      }
    }
    EXPECT_GE(ranThisRound, 1);
    ran += ranThisRound;
    const std::string now = ReadFile(data() / "prefs.json");
    RecordIn(data() / "prefs.json");
    if (!previous.empty()) {
      RecordIn(data() / "prefs.json.bak");
      if (ranThisRound == 1) {
        EXPECT_EQ(ReadFile(data() / "prefs.json.bak"), previous);
      }
    }
    previous = now;
    for (const auto& entry : fs::directory_iterator(data())) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
    }
  }
  std::printf("%d rounds: %d games ran, %d were refused\n", rounds, ran, refused);
}

// prefs.json that cannot be read (a folder in its place; a file without read permission, read by an ordinary
// user since root reads anything) is left byte for byte as it was, and the player is told why nothing saves.
TEST_F(SavedProgressRun, AnUnreadableRecordIsLeftAsItWasAfterARun) {
  const fs::path prefs = data() / "prefs.json";
  {
    SCOPED_TRACE("a folder where the file should be");
    fs::create_directories(prefs);
    WriteFile(prefs / "inside", "kept");
    Game game(GameArgs("60"), dir / "folder.out");
    const Exit e = game.Wait();
    EXPECT_EQ(e.code, 0) << e.output;
    EXPECT_NE(e.output.find("cannot be read"), std::string::npos) << e.output;
    EXPECT_NE(e.output.find("will not save anything"), std::string::npos) << e.output;
    EXPECT_EQ(ReadFile(prefs / "inside"), "kept");
    EXPECT_FALSE(fs::exists(data() / "prefs.json.bak"));
    fs::remove_all(prefs);
  }
  {
    SCOPED_TRACE("no permission to read it");
    std::vector<std::string> asUser;
    if (::geteuid() == 0) {
      if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is needed to read as an ordinary user";
      asUser = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    }
    // A folder of its own, which the ordinary user may write.
    fs::remove_all(data());
    fs::create_directories(data());
    const std::string original = "{\"GameData\": \"{\\\"Gold\\\": 987654}\"}";
    WriteFile(prefs, original);
    WriteFile(data() / "prefs.json.bak", original);
    ::chmod(prefs.c_str(), 0000);
    ::chmod(data().c_str(), 0777);
    ::chmod(dir.c_str(), 0755);
    Game game(GameArgs("60"), dir / "denied.out", asUser);
    const Exit e = game.Wait();
    ::chmod(prefs.c_str(), 0644);
    EXPECT_EQ(e.code, 0) << e.output;
    EXPECT_NE(e.output.find("Permission denied"), std::string::npos) << e.output;
    EXPECT_EQ(ReadFile(prefs), original);
    EXPECT_EQ(ReadFile(data() / "prefs.json.bak"), original);
    EXPECT_EQ(RecordIn(prefs).Gold, 987654);
  }
}

TEST_F(SavedProgressRun, ADamagedRecordWithAGoodBackupGoesOnFromTheBackup) {
  GameData backup;
  backup.Gold = 4321;
  backup.ListUnlockSong = {true, true};
  WriteFile(data() / "prefs.json.bak", Json{{"GameData", backup.ToJson()}}.dump());
  const std::string damaged = "{\"GameData\": \"{\\\"Gold\\\": 99999";  // cut short
  WriteFile(data() / "prefs.json", damaged);

  Game game(GameArgs("60"), dir / "run.out");
  const Exit e = game.Wait();
  ASSERT_EQ(e.code, 0) << e.output;
  const GameData d = RecordIn(data() / "prefs.json");
  EXPECT_EQ(d.Gold, 4321);
  EXPECT_TRUE(d.ListUnlockSong.size() > 1 && d.ListUnlockSong[1]);
  EXPECT_EQ(ReadFile(data() / "prefs.json.unreadable"), damaged);
  size_t told = 0;
  for (size_t at = e.output.find("previous copy"); at != std::string::npos; at = e.output.find("previous copy", at + 1))
    ++told;
  EXPECT_EQ(told, 1u) << e.output;
}

// What cannot run is refused with a message and a non-zero exit before the data folder is even made.
TEST_F(SavedProgressRun, CommandLineRequestsThatCannotRunAreRefusedBeforeAnythingRuns) {
  const fs::path deepScript = dir / "deep.txt", nestedScript = dir / "nested.txt", longScript = dir / "long.txt",
                 repeatScript = dir / "repeat.txt";
  WriteFile(nestedScript, "expect MainScreen/txtGold text " + std::string(40, '(') + "1" + std::string(40, ')') + "\n");
  WriteFile(deepScript, "wait 0.1\nexpect MainScreen/txtGold text " + std::string(100000, '(') + "1" +
                            std::string(100000, ')') + "\n");
  WriteFile(longScript, "expect MainScreen/txtGold text " + std::string(5000, 'a') + "\n");
  WriteFile(repeatScript, "expect MainScreen/txtGold text ((a{1000}){1000}){1000}\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--fixed-dt", "nan"}, 2, "--fixed-dt wants a frame time"},
      {{"--fixed-dt", "0"}, 2, "--fixed-dt wants a frame time"},
      {{"--fixed-dt", "1e-50", "--script", deepScript.string()}, 2, "--fixed-dt wants a frame time"},
      {{"--fixed-dt", "0.0000009"}, 2, "--fixed-dt wants a frame time"},
      {{"--fixed-dt", "inf"}, 2, "--fixed-dt wants a frame time"},
      {{"--seconds", "nan"}, 2, "--seconds wants a number"},
      {{"--seconds", "1e999"}, 2, "--seconds wants a number"},
      {{"--frames", "1e20"}, 2, "--frames wants a whole number"},
      {{"--frames", "nan"}, 2, "--frames wants a whole number"},
      {{"--mode", "free", "--song", "99999"}, 2, "the catalogue has no song 99999"},
      {{"--mode", "free", "--song", "1e20"}, 2, "--song wants a whole number"},
      {{"--mode", "story", "--week", "17"}, 2, "the catalogue has no week 17"},
      {{"--mode", "free", "--week", "17"}, 2, "the catalogue has no week 17"},
      {{"--mode", "story", "--week", "0", "--song", "5"}, 2, "song 5 is not one of week 0's songs"},
      {{"--mode", "endless", "--song", "3"}, 2, "leave out --song and --week"},
      {{"--script", deepScript.string()}, 1, "deep.txt:2: `expect MainScreen/txtGold text (((("},
      {{"--script", deepScript.string()}, 1, "the pattern has 200001 characters"},
      {{"--script", nestedScript.string()}, 1, "nested.txt:1: `expect MainScreen/txtGold text ((((((((("},
      {{"--script", nestedScript.string()}, 1, "nests groups more than 32 deep"},
      {{"--script", longScript.string()}, 1, "the pattern has 5000 characters"},
      {{"--script", repeatScript.string()}, 1, "the pattern repeats too much"},
  };
  int row = 0;
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a.size() > 40 ? " ..." : " " + a;
    SCOPED_TRACE("lanebeat" + shown);
    const fs::path folder = dir / ("never-" + std::to_string(row++));
    std::vector<std::string> args = {"--headless", "--data-dir", folder.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Game game(args, dir / "refused.out");
    const Exit e = game.Wait(std::chrono::seconds(20));
    ASSERT_TRUE(e.finished) << "no answer within 20 s";
    ASSERT_TRUE(e.exited) << "it crashed:\n" << e.output;
    EXPECT_EQ(e.code, c.code) << e.output;
    EXPECT_NE(e.output.find(c.message), std::string::npos) << e.output;
    EXPECT_FALSE(fs::exists(folder)) << "the data folder was made";
  }
  // The shortest frame time allowed still runs.
  Game game({"--headless", "--data-dir", data().string(), "--fixed-dt", "0.000001", "--frames", "5"}, dir / "ok.out");
  EXPECT_EQ(game.Wait().code, 0);
}
