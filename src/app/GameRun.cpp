#include "app/GameRun.h"

#include <SDL.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/RegisterGame.h"
#include "app/ScriptRunner.h"
#include "core/ConfigManager.h"
#include "content/ContentLoad.h"
#include "engine/audio/AudioDevice.h"
#include "engine/canvas/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/object/Engine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Renderer.h"
#include "gameplay/Autoplay.h"
#include "screens/StorePage.h"
#include "screens/QuickStart.h"
#include "engine/object/Log.h"
#include "engine/platform/AnalyticsFile.h"
#include "engine/platform/AnalyticsPartners.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/DiskCache.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "scenes/SceneContent.h"

namespace app {
namespace {

// The game has nothing to play without its built catalogue; empty when it loaded. A catalogue that loaded with
// some charts refused (beyond the limits) still plays its other songs, so only one with no songs stops the run.
std::string CatalogueProblem() {
  const ConfigManager* config = engine::FindObjectOfType<ConfigManager>(true);
  if (!config || config->LoadProblems().empty() || !config->Songs.empty()) return "";
  return "the song catalogue cannot be used: " + config->LoadProblems().front().ToString() +
         ". From the source folder, `./play` builds it (or `cmake --build build/play --target lanebeat_content`); "
         "an installed game gets it again from `cmake --install`.";
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && !text.empty();
}

// A whole number from 0 to the largest int.
bool ParseWhole(const std::string& text, double& out) {
  return ParseNumber(text, out) && out >= 0 && out <= double(std::numeric_limits<int>::max()) &&
         out == std::trunc(out);
}

constexpr double kShortestFrameSeconds = 1e-6;

// The signal that asked a run to end; 0 while none has.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void RequestStop(int signal) { g_stopSignal = signal; }

// SIGINT and SIGTERM end the frame loop at the next frame, so the run ends as it would at its last frame. SDL
// leaves handlers that are already set in place.
class StopSignals {
 public:
  StopSignals() {
    g_stopSignal = 0;
    struct sigaction action = {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previousInt_);
    ::sigaction(SIGTERM, &action, &previousTerm_);
  }
  ~StopSignals() {
    ::sigaction(SIGINT, &previousInt_, nullptr);
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction previousInt_ = {}, previousTerm_ = {};
};

// Said in the log and, for a windowed run, in a message box, since a player starting from a desktop sees no log.
void TellPlayer(const GameRunOptions& options, const std::string& message) {
  engine::log::Error("lanebeat: " + message);
  if (options.headless) return;
  // The box needs the video subsystem; the window may not be open yet.
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lanebeat", message.c_str(), nullptr) != 0)
    engine::log::Warning(std::string("lanebeat: the message could not be shown in a window: ") + SDL_GetError());
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

bool ParseGameRunOptions(const std::vector<std::string>& args, GameRunOptions& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    double number = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--log") {
      if (!value(o.logFile)) return false;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseWhole(v, number)) {
        error = "--frames wants a whole number of frames, not '" + v + "'";
        return false;
      }
      o.frames = int(number);
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      if (!ParseNumber(v, number) || !std::isfinite(number) || number < 0) {
        error = "--seconds wants a number of seconds (0 or more), not '" + v + "'";
        return false;
      }
      o.seconds = number;
    } else if (a == "--fixed-dt") {
      if (!value(v)) return false;
      // A frame time the clock cannot advance by (NaN, 0, or below a microsecond, which rounds away against
      // the run's time) would never reach the end of a wait.
      if (!ParseNumber(v, number) || !std::isfinite(number) || number < kShortestFrameSeconds || number > 1) {
        error = "--fixed-dt wants a frame time in seconds from 0.000001 to 1, not '" + v + "'";
        return false;
      }
      o.fixedDt = float(number);
      o.fixedDtGiven = true;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--mode") {
      if (!value(o.mode)) return false;
      if (o.mode != "free" && o.mode != "story" && o.mode != "endless") {
        error = "--mode wants free, story or endless, not '" + o.mode + "'";
        return false;
      }
    } else if (a == "--song" || a == "--week") {
      if (!value(v)) return false;
      if (!ParseWhole(v, number)) {
        error = a + " wants a whole number (the value in the catalogue), not '" + v + "'";
        return false;
      }
      (a == "--song" ? o.song : o.week) = int(number);
    } else if (a == "--diff") {
      if (!value(o.diff)) return false;
      if (o.diff != "easy" && o.diff != "normal" && o.diff != "hard") {
        error = "--diff wants easy, normal or hard, not '" + o.diff + "'";
        return false;
      }
    } else if (a == "--window") {
      if (!value(v)) return false;
      if (!engine::ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
        error = "--window wants WIDTHxHEIGHT such as 540x960, not '" + v + "'";
        return false;
      }
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else {
      error = "unknown option '" + a + "' (try --help)";
      return false;
    }
  }
  if ((o.song >= 0 || o.week >= 0 || !o.diff.empty()) && o.mode.empty()) {
    error = "--song, --week and --diff go with --mode";
    return false;
  }
  if (o.frames >= 0 && o.seconds >= 0) {
    error = "give --frames or --seconds, not both";
    return false;
  }
  return true;
}

std::string ResolveDataDir(const std::string& requested) {
  if (!requested.empty()) return requested;
  if (char* path = SDL_GetPrefPath("", "lanebeat")) {
    std::string dir(path);
    SDL_free(path);
    return dir;
  }
  return ".";
}

int RunGame(const std::vector<std::string>& args, const GameRegistry& registry) {
  GameRunOptions options;
  std::string error;
  if (!ParseGameRunOptions(args, options, error)) {
    std::fprintf(stderr, "lanebeat: %s\n", error.c_str());
    return 2;
  }
  std::optional<QuickStart::Request> quickStart;
  if (!QuickStart::Parse(options.mode, options.song, options.week, options.diff, quickStart, error)) {
    std::fprintf(stderr, "lanebeat: %s\n", error.c_str());
    return 2;
  }
  // A game the command line asks for that cannot start is refused before anything runs or is written.
  if (quickStart) {
    const content::LoadResult loaded = content::LoadCatalogue(content::DefaultContentDir());
    if (!QuickStart::Check(*quickStart, loaded.catalogue, error)) {
      std::fprintf(stderr, "lanebeat: %s\n", error.c_str());
      return 2;
    }
  }
  ScriptRunner script;
  if (!options.script.empty() && !script.Load(options.script)) {
    std::fprintf(stderr, "lanebeat: %s\n", script.message().c_str());
    return 1;
  }
  const std::string dataDir = ResolveDataDir(options.dataDir);
  if (!engine::MakeFolders(dataDir, error)) {
    std::fprintf(stderr, "lanebeat: %s (pass --data-dir with a writable folder)\n", error.c_str());
    return 1;
  }
  const std::string logFile =
      options.logFile.empty() ? (std::filesystem::path(dataDir) / "lanebeat.log").string() : options.logFile;
  if (!engine::log::SetFile(logFile)) std::fprintf(stderr, "lanebeat: cannot write the log to %s\n", logFile.c_str());
  struct LogFileCloser {
    ~LogFileCloser() { engine::log::SetFile(""); }
  } logFileCloser;

  // One game per data folder: a second one would save over the first one's progress.
  engine::FolderLock folderLock;
  if (folderLock.Acquire(dataDir, error) != engine::FolderLock::Result::Held) {
    TellPlayer(options, error);
    return 1;
  }
  StopSignals stopSignals;

  // Slow things made once (the menu music) are kept here between runs.
  engine::cache::SetFolder((std::filesystem::path(dataDir) / "cache").string());
  struct CacheFolderCloser {
    ~CacheFolderCloser() { engine::cache::SetFolder(""); }
  } cacheFolderCloser;
  engine::RealTrustedClock clock;
  engine::FilePreferenceStore store(dataDir);
  engine::DesktopLocalNotifications notifications(dataDir, clock);
  engine::DeviceReachability reachability(options.offline);
  engine::platform::ScopedServices services(&store, &clock, &notifications, &reachability);
  engine::FileAnalytics analytics(dataDir, clock);
  analytics.finishCheckBeforeReturning = options.headless;
  engine::platform::ScopedAnalyticsServices analyticsServices(&analytics, nullptr, nullptr);

  if (store.readOnly()) {
    TellPlayer(options, "your saved progress in " + store.path() + " cannot be read (" + store.readOnlyReason() +
                            "), so this game will not save anything and the file is left as it is. Fix that (for "
                            "example the file's permissions), then start the game again");
  }
  engine::Engine engine;
  // What the command line asked of this run.
  Autoplay::requested() = options.autoplay;
  QuickStart::requested() = quickStart;
  engine::SceneManager sceneManager(engine);
  scenes::RegisterBuildList(sceneManager, registry.content);

  bool windowed = false;
  if (!options.headless) {
    if (registry.seams.openWindow) {
      windowed = registry.seams.openWindow(engine, options);
    } else {
      engine::log::Error("lanebeat: this run was given no window seam (GameRunSeams.openWindow is unset), so it "
                         "cannot open a window");
    }
    // A game nobody can see that ends by itself helps no one: say how to run without a display.
    if (!windowed) {
      engine::log::Error("lanebeat: no window could be opened (is there a display? DISPLAY or WAYLAND_DISPLAY); "
                         "run with --headless to play without one");
      engine::log::SetFile("");
      return 1;
    }
  }
  if (!windowed) {
    if (registry.seams.setupHeadless) registry.seams.setupHeadless(engine, options);
    else engine::log::Error("lanebeat: this run was given no headless seam (GameRunSeams.setupHeadless is unset), so "
                            "it draws nothing and its screenshots stay empty");
  }
  LoggingUrlOpener headlessOpener;
  if (!windowed) StorePage::SetOpener(&headlessOpener);
  // Taps reach the interface through the event system; it reads the input system the seams made.
  engine::EventSystem events(engine::Input::Current());
  std::unique_ptr<engine::AudioDevice> audioDevice = engine::MakeAudioDevice(!windowed);
  engine.AddSystem(audioDevice.get());
  engine::DeviceHaptics haptics;
  engine::platform::SetHaptics(&haptics);
  engine.AddSystem(&haptics);

  engine::log::Info("lanebeat: content from " + content::DefaultContentDir() + ", assets from " + content::AssetDir());
  sceneManager.LoadScene(0);
  int exitCode = 0;
  if (const std::string problem = CatalogueProblem(); !problem.empty()) {
    engine::log::Error("lanebeat: " + problem);
    if (windowed) {
      engine::Renderer* renderer = engine::Renderer::Current();
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lanebeat cannot start", problem.c_str(),
                               renderer ? renderer->window() : nullptr);
    }
    exitCode = 1;
  }

  // Headless runs advance exactly --fixed-dt a frame; a window measures real frame time unless --fixed-dt says.
  const bool fixedStep = !windowed || options.fixedDtGiven;
  int64_t frameLimit = -1;
  if (options.frames >= 0) frameLimit = options.frames;
  else if (options.seconds >= 0 && fixedStep) frameLimit = int64_t(options.seconds / options.fixedDt + 0.5);
  else if (!windowed && options.script.empty()) frameLimit = 60;

  using Clock = std::chrono::steady_clock;
  const auto startReal = Clock::now();
  auto last = startReal;
  int64_t frame = 0;
  // One frame; false ends the run.
  auto runFrame = [&]() -> bool {
    if (exitCode != 0 || (frameLimit >= 0 && frame >= frameLimit)) return false;
    ++frame;
    float dt = options.fixedDt;
    const auto frameStart = Clock::now();
    if (!fixedStep) {
      const auto now = frameStart;
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      if (options.seconds >= 0 && std::chrono::duration<double>(now - startReal).count() >= options.seconds) {
        return false;
      }
    }
    if (!options.script.empty()) {
      script.Step();
      if (script.failed()) {
        engine::log::Error("lanebeat: " + script.message());
        exitCode = 1;
        return false;
      }
      if (script.finished()) return false;
    }
    engine.RunFrame(dt);
    if (!fixedStep) {
      // The frame's picture is on the screen now: how long after the frame's clock read, smoothed.
      const float shown = std::chrono::duration<float>(Clock::now() - frameStart).count();
      engine::Time::Current().displayLeadSeconds +=
          (std::clamp(shown, 0.0f, 0.1f) - engine::Time::Current().displayLeadSeconds) * 0.1f;
    }
    if (registry.seams.afterFrame && !registry.seams.afterFrame(engine)) return false;
    return !engine.quitRequested() && g_stopSignal == 0;
  };
  engine::platform::RunFrames(runFrame);
  if (g_stopSignal != 0) {
    engine::log::Info(std::string("lanebeat: stopped by signal ") + (g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM"));
    // What shells report for a program a signal ended; the run itself ended as a normal one does.
    exitCode = 128 + int(g_stopSignal);
  }
  engine.SendApplicationQuit();
  engine::log::Info("lanebeat: " + std::to_string(engine::Time::Current().frameCount) + " frames, " +
                    std::to_string(engine::Time::Current().time) + " s of game time");
  StorePage::SetOpener(nullptr);
  engine.RemoveSystem(&haptics);
  engine::platform::SetHaptics(nullptr);
  engine.RemoveSystem(audioDevice.get());
  return exitCode;
}

}  // namespace app
