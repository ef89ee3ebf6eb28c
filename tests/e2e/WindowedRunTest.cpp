// The real game in a real window: lanebeat on a virtual X display (Xvfb, SDL's X11 driver), started into a
// free-play game, driven by real key presses sent through the X server (xdotool), photographed from the
// display (ImageMagick's import) and judged by the picture, the object dumps its script writes and its log.
//
// The run's script only watches: every half second it dumps the object tree to a numbered file. The test
// reads the dumps as they appear, presses the lane keys and Escape once the song is playing, and expects the
// next dumps to show the pause popup with game time standing still. Every process runs in its own process
// group, and every group is killed on every way out of the test.

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/GameData.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// ---- child processes ----

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    const fs::path candidate = fs::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// The environment of this test with `overrides` set.
std::vector<std::string> Environment(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    if (!overrides.count(name)) env.push_back(entry);
  }
  for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
  return env;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program in its own process group. The destructor ends the whole group (TERM, then KILL) unless the
// program has already been reaped.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }

  // Starts `argv` (argv[0] a full path) with `env`, its output (stdout and stderr) into `outputFile`.
  // `passFd`, when given, stays open in the child as descriptor 3.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& outputFile,
             int passFd = -1) {
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string out = outputFile.string();
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      ::setpgid(0, 0);
      const int devnull = ::open("/dev/null", O_RDONLY);
      const int log = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (devnull >= 0) ::dup2(devnull, 0);
      if (log >= 0) {
        ::dup2(log, 1);
        ::dup2(log, 2);
      }
      if (passFd >= 0) {
        if (passFd == 3) ::fcntl(3, F_SETFD, 0);
        else ::dup2(passFd, 3);
      }
      ::execve(args[0], args.data(), envp.data());
      ::_exit(127);
    }
    ::setpgid(pid_, pid_);  // also here, so that the group exists before Stop could need it
    running_ = true;
    return true;
  }

  [[nodiscard]] bool running() {
    Reap(false);
    return running_;
  }
  [[nodiscard]] pid_t pid() const { return pid_; }

  // The exit status once the program has ended within `deadline`; nullopt while it still runs.
  std::optional<int> WaitUntil(Clock::time_point deadline) {
    while (true) {
      Reap(false);
      if (!running_) return status_;
      if (Clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Stop() {
    if (!running_) return;
    ::kill(-pid_, SIGTERM);
    if (WaitUntil(Clock::now() + std::chrono::seconds(3))) return;
    ::kill(-pid_, SIGKILL);
    Reap(true);
  }

 private:
  void Reap(bool block) {
    if (!running_) return;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r == pid_ || (r < 0 && errno == ECHILD)) {
      running_ = false;
      status_ = status;
    }
  }

  pid_t pid_ = -1;
  bool running_ = false;
  int status_ = -1;
};

struct ToolResult {
  bool finished = false;  // false: killed at its time limit
  int status = -1;        // wait status
  std::string output;     // stdout and stderr
  [[nodiscard]] bool ok() const { return finished && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// A short command (xdotool, import), bounded by `limit`.
ToolResult RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& scratch,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  ToolResult r;
  const fs::path out = scratch / "tool-output.txt";
  Child tool;
  if (!tool.Start(argv, env, out)) return r;
  if (auto status = tool.WaitUntil(Clock::now() + limit)) {
    r.finished = true;
    r.status = *status;
  }
  tool.Stop();
  r.output = ReadFile(out);
  return r;
}

// ---- the screenshot ----

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
  [[nodiscard]] uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

std::optional<Picture> LoadPicture(const fs::path& file, std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    error = std::string("cannot read ") + file.string() + ": " + IMG_GetError();
    return std::nullopt;
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) {
    error = std::string("cannot convert ") + file.string() + ": " + SDL_GetError();
    return std::nullopt;
  }
  Picture p;
  p.width = rgb->w;
  p.height = rgb->h;
  p.pixels.resize(size_t(p.width) * size_t(p.height));
  SDL_LockSurface(rgb);
  for (int y = 0; y < p.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < p.width; ++x) p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = row[x] & 0xFFFFFF;
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return p;
}

struct Region {
  int x = 0, y = 0, width = 0, height = 0;
};

// How the pixels of `area` are spread over colours, and how many of them are the display's bare background.
struct ColourSpread {
  size_t pixels = 0;
  size_t distinct = 0;
  double commonest = 0;    // share of the commonest colour
  double background = 0;   // share of pixels of the colour outside the window
};

ColourSpread Spread(const Picture& p, const Region& area, uint32_t backgroundColour) {
  std::map<uint32_t, size_t> counts;
  ColourSpread s;
  size_t onBackground = 0;
  for (int y = std::max(0, area.y); y < std::min(p.height, area.y + area.height); ++y) {
    for (int x = std::max(0, area.x); x < std::min(p.width, area.x + area.width); ++x) {
      const uint32_t c = p.At(x, y);
      ++counts[c];
      if (c == backgroundColour) ++onBackground;
      ++s.pixels;
    }
  }
  size_t most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  s.distinct = counts.size();
  if (s.pixels) {
    s.commonest = double(most) / double(s.pixels);
    s.background = double(onBackground) / double(s.pixels);
  }
  return s;
}

// ---- the dumps ----

struct DumpView {
  long frame = -1;
  double gameTime = 0;
  double timeScale = 1;
  bool playScreen = false;  // the play screen is the open screen
  bool lanesShown = false;  // the lane buttons, shown from the countdown's end while a game plays
  bool anyPopup = false;    // something is open on the popup layer
  bool pausePopup = false;
};

// Nullopt while the file is missing or still being written (a JSON object only parses once it is whole).
std::optional<DumpView> ReadDump(const fs::path& file) {
  if (!fs::exists(file)) return std::nullopt;
  const auto doc = nlohmann::json::parse(ReadFile(file), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects")) return std::nullopt;
  DumpView v;
  v.frame = doc.value("frame", -1L);
  v.gameTime = doc.value("gameTime", 0.0);
  v.timeScale = doc.value("timeScale", 1.0);
  for (const auto& o : doc["objects"]) {
    const std::string path = o.value("path", "");
    // Panels sit directly under their layer: ".../LayerScreen/PlayScreen", ".../LayerPopup/PopupPause".
    const auto layerAt = path.find("LayerScreen/");
    if (layerAt != std::string::npos && path.substr(layerAt + 12) == "PlayScreen") v.playScreen = true;
    if (path.ends_with("/groupTap")) v.lanesShown = true;
    const auto popupAt = path.find("LayerPopup/");
    if (popupAt != std::string::npos) {
      const std::string panel = path.substr(popupAt + 11);
      if (panel.find('/') == std::string::npos) {
        v.anyPopup = true;
        if (panel == "PopupPause") v.pausePopup = true;
      }
    }
  }
  return v;
}

std::vector<std::string> ErrorLines(const std::string& log) {
  std::vector<std::string> errors;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("error:", 0) == 0) errors.push_back(line);
  }
  return errors;
}

// ---- the fixture ----

constexpr int kScreenWidth = 720, kScreenHeight = 1280;
// Not the game's default window size, so the test sees --window reach the window.
constexpr int kWindowWidth = 450, kWindowHeight = 800;
constexpr double kDumpEverySeconds = 0.5;
constexpr int kDumps = 40;            // the script's length: 20 s of watching
constexpr int kRunSecondsLimit = 30;  // --seconds: the run's own bound, should the script not end it
constexpr auto kTestLimit = std::chrono::seconds(55);

class WindowedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = Clock::now();
    dir_ = fs::temp_directory_path() / ("lanebeat-window-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    game_.Stop();
    xvfb_.Stop();
    if (!HasFailure()) fs::remove_all(dir_);
    else std::fprintf(stderr, "the run's dumps, log, output and screenshot are kept in %s\n", dir_.c_str());
  }

  [[nodiscard]] Clock::time_point Deadline(std::chrono::milliseconds within) const {
    return std::min(Clock::now() + within, start_ + kTestLimit);
  }

  // Starts Xvfb on the first free display of a few; Xvfb itself reports on descriptor 3 once it serves.
  bool StartDisplay(const std::string& xvfb, std::string& why) {
    const int base = 40 + int(::getpid() % 400);
    for (int attempt = 0; attempt < 8; ++attempt) {
      const int number = base + attempt * 7;
      int fds[2];
      if (::pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("pipe: ") + std::strerror(errno);
        return false;
      }
      const std::string name = ":" + std::to_string(number);
      const bool started = xvfb_.Start({xvfb, name, "-screen", "0",
                                        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                                        "-nolisten", "tcp", "-displayfd", "3"},
                                       Environment({}), dir_ / ("xvfb" + name.substr(1) + ".log"), fds[1]);
      ::close(fds[1]);
      std::string reported;
      const auto until = Deadline(std::chrono::seconds(10));
      while (started && Clock::now() < until) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) {
          char buf[32];
          const ssize_t n = ::read(fds[0], buf, sizeof buf);
          if (n <= 0) break;  // Xvfb gave up on this display (taken, most likely)
          reported.append(buf, size_t(n));
          if (reported.find('\n') != std::string::npos) break;
        }
      }
      ::close(fds[0]);
      if (!reported.empty() && reported.find('\n') != std::string::npos) {
        display_ = ":" + reported.substr(0, reported.find('\n'));
        return true;
      }
      why += name + ": " + ReadFile(dir_ / ("xvfb" + name.substr(1) + ".log")).substr(0, 300) + "\n";
      xvfb_.Stop();
    }
    why = "Xvfb served no display of the ones tried:\n" + why;
    return false;
  }

  std::vector<std::string> DisplayEnv() const {
    return Environment({{"DISPLAY", display_}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
  }

  ToolResult Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), xdotool_);
    return RunTool(args, DisplayEnv(), dir_);
  }

  fs::path DumpFile(int i) const { return dir_ / ("dump" + std::to_string(i) + ".json"); }

  // The first dump from `from` on, waiting for it while the game runs and the test's time lasts.
  std::optional<std::pair<int, DumpView>> NextDump(int from) {
    while (Clock::now() < start_ + kTestLimit) {
      // Dumps can be missed when the game is slow; the newest complete one counts.
      for (int i = kDumps - 1; i >= from; --i) {
        if (auto d = ReadDump(DumpFile(i))) return std::make_pair(i, *d);
      }
      if (!game_.running()) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

  Clock::time_point start_;
  fs::path dir_;
  std::string display_;
  std::string xdotool_;
  Child xvfb_;
  Child game_;
};

}  // namespace

TEST_F(WindowedRun, RealKeysPauseAFreePlayGameInAWindowThatDrawsThePlayField) {
  const std::string xvfb = FindProgram("Xvfb");
  xdotool_ = FindProgram("xdotool");
  if (xvfb.empty() || xdotool_.empty()) {
    GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/deps installs the xvfb and xdotool packages)";
  }
  const std::string import = FindProgram("import");
  ASSERT_FALSE(import.empty()) << "ImageMagick's import is not installed (the imagemagick package); it takes the "
                                  "screenshot of the virtual display";

  std::string why;
  ASSERT_TRUE(StartDisplay(xvfb, why)) << why;

  // The script only watches; the keys come from the X server.
  {
    std::ofstream script(dir_ / "watch.txt");
    for (int i = 0; i < kDumps; ++i) {
      script << "dump " << DumpFile(i).string() << "\n";
      if (i + 1 < kDumps) script << "wait " << kDumpEverySeconds << "\n";
    }
  }
  const fs::path log = dir_ / "game.log";
  ASSERT_TRUE(game_.Start({LANEBEAT_EXE, "--data-dir", (dir_ / "data").string(), "--log", log.string(), "--seconds",
                           std::to_string(kRunSecondsLimit), "--mode", "free", "--diff", "easy", "--window",
                           std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight), "--script",
                           (dir_ / "watch.txt").string()},
                          DisplayEnv(), dir_ / "game.out"));

  // The window, by its title.
  std::string window;
  for (auto until = Deadline(std::chrono::seconds(15)); window.empty() && Clock::now() < until;) {
    ToolResult found = Xdotool({"search", "--name", "^Lanebeat$"});
    if (found.ok()) window = found.output.substr(0, found.output.find('\n'));
    if (window.empty()) {
      ASSERT_TRUE(game_.running()) << "the game ended before its window appeared:\n" << ReadFile(dir_ / "game.out");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ASSERT_FALSE(window.empty()) << "no window named Lanebeat on " << display_ << ":\n" << ReadFile(dir_ / "game.out");

  ToolResult geometry = Xdotool({"getwindowgeometry", "--shell", window});
  ASSERT_TRUE(geometry.ok()) << geometry.output;
  std::map<std::string, int> g;
  {
    std::istringstream in(geometry.output);
    for (std::string line; std::getline(in, line);) {
      const auto eq = line.find('=');
      if (eq != std::string::npos) g[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
  }
  EXPECT_EQ(g["WIDTH"], kWindowWidth) << "--window did not reach the window:\n" << geometry.output;
  EXPECT_EQ(g["HEIGHT"], kWindowHeight) << geometry.output;

  // Wait until the song plays: the play screen open, its lanes shown and the countdown's popup gone.
  int next = 0;
  std::optional<DumpView> playing;
  while (!playing) {
    auto d = NextDump(next);
    ASSERT_TRUE(d) << "the game never started playing the song; last dump " << next - 1 << ", output:\n"
                   << ReadFile(dir_ / "game.out");
    next = d->first + 1;
    if (d->second.playScreen && d->second.lanesShown && !d->second.anyPopup && d->second.timeScale > 0) playing = d->second;
  }

  // Real key presses: the four lane keys, then Escape, which pauses the game.
  ToolResult lanes = Xdotool({"key", "--window", window, "d", "f", "j", "k"});
  ASSERT_TRUE(lanes.ok()) << lanes.output;
  ToolResult escape = Xdotool({"key", "--window", window, "Escape"});
  ASSERT_TRUE(escape.ok()) << escape.output;

  // Within a few dumps the pause popup is open and game time stands still.
  std::optional<DumpView> paused, stillPaused;
  const int firstAfterKeys = next;
  while (!stillPaused && next < firstAfterKeys + 8) {
    auto d = NextDump(next);
    if (!d) break;
    next = d->first + 1;
    if (!d->second.pausePopup || d->second.timeScale != 0) continue;
    if (!paused) paused = d->second;
    else if (d->second.frame > paused->frame) stillPaused = d->second;
  }
  ASSERT_TRUE(paused) << "Escape sent to the window did not open the pause popup (dumps " << firstAfterKeys << " to "
                      << next - 1 << ")";
  ASSERT_TRUE(stillPaused) << "the game did not stay paused over two dumps";
  EXPECT_DOUBLE_EQ(stillPaused->gameTime, paused->gameTime) << "game time ran on while paused";
  EXPECT_GT(paused->gameTime, playing->gameTime);

  // The display as a player would see it: the play field under the pause popup.
  const fs::path shot = dir_ / "screen.png";
  ToolResult taken = RunTool({import, "-window", "root", shot.string()}, DisplayEnv(), dir_, std::chrono::seconds(15));
  ASSERT_TRUE(taken.ok()) << "import failed: " << taken.output;
  ASSERT_TRUE(game_.running()) << "the game ended before the screenshot; the picture would not show it";
  std::string error;
  auto picture = LoadPicture(shot, error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width, kScreenWidth);
  ASSERT_EQ(picture->height, kScreenHeight);
  const uint32_t bare = picture->At(0, 0);  // the window sits in the middle; the corner is the bare display
  const Region windowArea{g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]};
  const ColourSpread inside = Spread(*picture, windowArea, bare);
  EXPECT_GE(inside.distinct, 64u) << "the window shows only " << inside.distinct << " colours: " << shot;
  EXPECT_LT(inside.commonest, 0.5) << "one colour covers " << inside.commonest * 100 << "% of the window: " << shot;
  EXPECT_LT(inside.background, 0.05) << inside.background * 100 << "% of the window is the bare display: " << shot;
  // Keep a copy beside the build for a look.
  std::error_code ec;
  fs::create_directories(fs::path(LANEBEAT_BINARY_DIR) / "e2e", ec);
  fs::copy_file(shot, fs::path(LANEBEAT_BINARY_DIR) / "e2e" / "windowed-run.png", fs::copy_options::overwrite_existing,
                ec);

  // The run ends by itself at its script's end, with success.
  auto status = game_.WaitUntil(Deadline(std::chrono::seconds(kRunSecondsLimit)));
  ASSERT_TRUE(status) << "the game did not end at the end of its script";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
      << "exit status " << *status << ":\n" << ReadFile(dir_ / "game.out");

  // The log: a window, no errors, the run's closing line.
  const std::string text = ReadFile(log);
  EXPECT_EQ(text.find("running headless"), std::string::npos) << text;
  EXPECT_EQ(ErrorLines(text), std::vector<std::string>{}) << text;
  EXPECT_NE(text.find("lanebeat: "), std::string::npos);
  EXPECT_NE(text.find(" frames, "), std::string::npos) << "no closing line in the log:\n" << text;

  // Start-up saved a sound record.
  const fs::path prefs = dir_ / "data" / "prefs.json";
  ASSERT_TRUE(fs::exists(prefs)) << "no saved record in " << prefs;
  const auto store = nlohmann::json::parse(ReadFile(prefs), nullptr, false);
  ASSERT_TRUE(store.is_object() && store.contains("GameData") && store["GameData"].is_string()) << ReadFile(prefs);
  std::vector<std::string> repairs;
  auto record = GameData::FromJson(store["GameData"].get<std::string>(), error, &repairs);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(repairs, std::vector<std::string>{});
  ASSERT_FALSE(record->ListUnlockSong.empty());
  EXPECT_TRUE(record->ListUnlockSong[0]) << "the first song is unlocked from the start";
}
