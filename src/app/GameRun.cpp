#include "app/GameRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/ScriptRunner.h"
#include "engine/audio/AudioDevice.h"
#include "engine/canvas/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/object/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Renderer.h"
#include "gameplay/Autoplay.h"
#include "screens/StorePage.h"
#include "gameplay/QuickStart.h"
#include "engine/object/Log.h"
#include "engine/platform/AnalyticsFile.h"
#include "engine/platform/AnalyticsPartners.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "scenes/SceneContent.h"

namespace app {
namespace {

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && !text.empty();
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
      if (!ParseNumber(v, number) || number < 0 || number != double(int(number))) {
        error = "--frames wants a whole number of frames, not '" + v + "'";
        return false;
      }
      o.frames = int(number);
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      if (!ParseNumber(v, number) || number < 0) {
        error = "--seconds wants a number of seconds, not '" + v + "'";
        return false;
      }
      o.seconds = number;
    } else if (a == "--fixed-dt") {
      if (!value(v)) return false;
      if (!ParseNumber(v, number) || number <= 0 || number > 1) {
        error = "--fixed-dt wants a frame time in seconds between 0 and 1, not '" + v + "'";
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
      if (!ParseNumber(v, number) || number < 0 || number != double(int(number))) {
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

int RunGame(const std::vector<std::string>& args) {
  GameRunOptions options;
  std::string error;
  if (!ParseGameRunOptions(args, options, error)) {
    std::fprintf(stderr, "lanebeat: %s\n", error.c_str());
    return 2;
  }
  const std::string dataDir = ResolveDataDir(options.dataDir);
  if (!engine::MakeFolders(dataDir, error)) {
    std::fprintf(stderr, "lanebeat: %s (pass --data-dir with a writable folder)\n", error.c_str());
    return 1;
  }
  const std::string logFile =
      options.logFile.empty() ? (std::filesystem::path(dataDir) / "lanebeat.log").string() : options.logFile;
  if (!engine::log::SetFile(logFile)) std::fprintf(stderr, "lanebeat: cannot write the log to %s\n", logFile.c_str());

  engine::RealTrustedClock clock;
  engine::FilePreferenceStore store(dataDir);
  engine::DesktopLocalNotifications notifications(dataDir, clock);
  engine::DesktopReachability reachability(options.offline);
  engine::platform::ScopedServices services(&store, &clock, &notifications, &reachability);
  engine::FileAnalytics analytics(dataDir, clock);
  analytics.finishCheckBeforeReturning = options.headless;
  engine::platform::ScopedAnalyticsServices analyticsServices(&analytics, nullptr, nullptr);

  ScriptRunner script;
  if (!options.script.empty() && !script.Load(options.script)) {
    std::fprintf(stderr, "lanebeat: %s\n", script.message().c_str());
    return 1;
  }
  Autoplay::requested = options.autoplay;
  if (!QuickStart::Parse(options.mode, options.song, options.week, options.diff, error)) {
    std::fprintf(stderr, "lanebeat: %s\n", error.c_str());
    return 2;
  }

  engine::Engine engine;
  engine::SceneManager sceneManager(engine);
  scenes::RegisterBuildList(sceneManager);

  bool windowed = false;
  if (!options.headless) {
    if (GameRunSeams::openWindow) {
      windowed = GameRunSeams::openWindow(engine, options);
    }
    if (!windowed) engine::log::Warning("lanebeat: no window is available in this build yet; running headless");
  }
  if (!windowed && GameRunSeams::setupHeadless) GameRunSeams::setupHeadless(engine, options);
  LoggingUrlOpener headlessOpener;
  if (!windowed) StorePage::SetOpener(&headlessOpener);
  // Taps reach the interface through the event system; it reads the input system the seams made.
  engine::EventSystem events(engine::Input::Current());
  std::unique_ptr<engine::AudioDevice> audioDevice = engine::MakeAudioDevice(!windowed);
  engine.AddSystem(audioDevice.get());
  engine::SdlHaptics haptics;
  engine::platform::SetHaptics(&haptics);
  engine.AddSystem(&haptics);

  sceneManager.LoadScene(0);

  // Headless runs advance exactly --fixed-dt a frame; a window measures real frame time unless --fixed-dt says.
  const bool fixedStep = !windowed || options.fixedDtGiven;
  int64_t frameLimit = -1;
  if (options.frames >= 0) frameLimit = options.frames;
  else if (options.seconds >= 0 && fixedStep) frameLimit = int64_t(options.seconds / options.fixedDt + 0.5);
  else if (!windowed && options.script.empty()) frameLimit = 60;

  int exitCode = 0;
  using Clock = std::chrono::steady_clock;
  const auto startReal = Clock::now();
  auto last = startReal;
  for (int64_t frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
    float dt = options.fixedDt;
    const auto frameStart = Clock::now();
    if (!fixedStep) {
      const auto now = frameStart;
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      if (options.seconds >= 0 && std::chrono::duration<double>(now - startReal).count() >= options.seconds) break;
    }
    if (!options.script.empty()) {
      script.Step();
      if (script.failed()) {
        engine::log::Error("lanebeat: " + script.message());
        exitCode = 1;
        break;
      }
      if (script.finished()) break;
    }
    engine.RunFrame(dt);
    if (!fixedStep) {
      // The frame's picture is on the screen now: how long after the frame's clock read, smoothed.
      const float shown = std::chrono::duration<float>(Clock::now() - frameStart).count();
      engine::Time::displayLeadSeconds += (std::clamp(shown, 0.0f, 0.1f) - engine::Time::displayLeadSeconds) * 0.1f;
    }
    if (GameRunSeams::afterFrame && !GameRunSeams::afterFrame(engine)) break;
    if (engine.quitRequested()) break;
  }
  engine.SendApplicationQuit();
  engine::log::Info("lanebeat: " + std::to_string(engine::Time::frameCount) + " frames, " +
                    std::to_string(engine::Time::time) + " s of game time");
  StorePage::SetOpener(nullptr);
  engine.RemoveSystem(&haptics);
  engine::platform::SetHaptics(nullptr);
  engine.RemoveSystem(audioDevice.get());
  engine::log::SetFile("");
  return exitCode;
}

}  // namespace app
