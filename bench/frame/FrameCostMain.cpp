// Frame cost in a real window: runs the game in process with its window open (an X display such as Xvfb),
// and for every frame of the scene being measured records the main thread's CPU time, the render calls the
// frame sent to SDL and their triangles. Prints medians and percentiles as one table row per scene.
//
//   lanebeat_bench_frame [menu|play|start]... [--seconds S] [--song N] [--diff D] [--window WxH] [--data-dir DIR]
//
// menu: the main screen, idle. play: free play of --song at --diff (HARD by default) with autoplay, measured
// while the song plays. start: launch to the first frame of the main screen, on an empty data folder and again
// on the folder the first launch left (its caches made).

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/RegisterGame.h"
#include "core/Context.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "engine/render/Renderer.h"
#include "screens/MainScreen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

bool MainScreenShown() {
  MainScreen* screen = MainScreen::Instance().get();
  return screen && screen->object().activeInHierarchy();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

struct Options {
  std::vector<std::string> scenes;
  double seconds = 30;
  int song = 5;
  std::string diff = "hard";
  std::string window = "540x960";
  fs::path dataDir;
};

struct Samples {
  std::vector<double> cpuMs, wallMs, calls, triangles;
  std::string driver;
};

// Runs the game in its window; samples every frame for which `measuring` holds, after `warm` seconds of it,
// until `seconds` of samples are taken.
Samples Measure(const Options& o, std::vector<std::string> extra, bool (*measuring)(), double warm) {
  Samples s;
  std::vector<std::string> args = {"--data-dir", o.dataDir.string(), "--window", o.window,
                                   "--seconds", std::to_string(o.seconds + warm + 60)};
  args.insert(args.end(), extra.begin(), extra.end());
  double lastCpu = ThreadCpuSeconds();
  auto lastWall = Clock::now();
  Clock::time_point since{};
  bool started = false;
  app::GameRegistry registry;
  app::RegisterGame(registry);
  registry.seams.afterFrame = [&](engine::Engine&) {
    const double cpu = ThreadCpuSeconds();
    const auto wall = Clock::now();
    const double frameCpu = cpu - lastCpu;
    const double frameWall = std::chrono::duration<double>(wall - lastWall).count();
    lastCpu = cpu;
    lastWall = wall;
    if (!measuring()) return true;
    if (!started) {
      started = true;
      since = wall;
    }
    const double in = std::chrono::duration<double>(wall - since).count();
    if (in < warm) return true;
    engine::Renderer* r = engine::Renderer::Current();
    if (s.cpuMs.empty() && r && r->sdl()) {
      SDL_RendererInfo info{};
      if (SDL_GetRendererInfo(r->sdl(), &info) == 0) s.driver = info.name;
    }
    s.cpuMs.push_back(frameCpu * 1000);
    s.wallMs.push_back(frameWall * 1000);
    s.calls.push_back(r ? r->lastFrameStats().drawCalls : 0);
    s.triangles.push_back(r ? r->lastFrameStats().triangles : 0);
    return in < warm + o.seconds;
  };
  app::RunGame(args, registry);
  return s;
}

void PrintRow(const char* scene, const Samples& s) {
  if (s.cpuMs.empty()) {
    std::printf("| %-5s | no frames measured |\n", scene);
    return;
  }
  std::printf("| %-5s (%s) | %6zu | %6.2f | %6.2f | %6.2f | %6.1f | %5.0f | %5.0f | %5.2f%% | %7.0f | %7.0f |\n", scene,
              s.driver.c_str(), s.cpuMs.size(), Percentile(s.cpuMs, 0.5), Percentile(s.cpuMs, 0.9), Percentile(s.cpuMs, 0.99),
              1000.0 / std::max(1e-6, Percentile(s.wallMs, 0.5)), Percentile(s.calls, 0.5),
              *std::max_element(s.calls.begin(), s.calls.end()),
              100.0 * double(std::count_if(s.calls.begin(), s.calls.end(), [](double c) { return c > 40; })) /
                  double(s.calls.size()),
              Percentile(s.triangles, 0.5),
              *std::max_element(s.triangles.begin(), s.triangles.end()));
  std::fflush(stdout);
}

struct Launch {
  double ms = -1;     // wall clock: mostly the splash's frames, paced by the display
  double cpuMs = -1;  // the main thread's CPU over the same time: the work start-up does
  int frames = 0;
};

Launch LaunchToMenu(const Options& o) {
  const auto t0 = Clock::now();
  const double cpu0 = ThreadCpuSeconds();
  Launch launch;
  app::GameRegistry registry;
  app::RegisterGame(registry);
  registry.seams.afterFrame = [&](engine::Engine&) {
    ++launch.frames;
    if (!MainScreenShown()) return true;
    launch.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    launch.cpuMs = (ThreadCpuSeconds() - cpu0) * 1000.0;
    return false;
  };
  app::RunGame({"--data-dir", o.dataDir.string(), "--window", o.window, "--seconds", "30"}, registry);
  return launch;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--seconds") o.seconds = std::atof(next().c_str());
    else if (a == "--song") o.song = std::atoi(next().c_str());
    else if (a == "--diff") o.diff = next();
    else if (a == "--window") o.window = next();
    else if (a == "--data-dir") o.dataDir = next();
    else if (a == "menu" || a == "play" || a == "start") o.scenes.push_back(a);
    else {
      std::fprintf(stderr, "usage: %s [menu|play|start]... [--seconds S] [--song N] [--diff D] [--window WxH] "
                   "[--data-dir DIR]\n", argv[0]);
      return 2;
    }
  }
  if (o.scenes.empty()) o.scenes = {"menu", "play"};
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "no DISPLAY: start an X server (Xvfb :58 -screen 0 1280x1024x24 &) and export DISPLAY\n");
    return 2;
  }
  const bool ownDir = o.dataDir.empty();
  if (ownDir) o.dataDir = fs::temp_directory_path() / ("lanebeat-frame-" + std::to_string(::getpid()));
  engine::log::SetEcho(false);

  bool tableHeader = false;
  for (const std::string& scene : o.scenes) {
    if (scene == "start") {
      fs::remove_all(o.dataDir);
      const Launch first = LaunchToMenu(o);
      const Launch second = LaunchToMenu(o);
      std::printf("launch to the first main-screen frame: first %.0f ms (main thread CPU %.0f ms, %d frames), "
                  "second %.0f ms (CPU %.0f ms, %d frames)\n",
                  first.ms, first.cpuMs, first.frames, second.ms, second.cpuMs, second.frames);
      continue;
    }
    if (!tableHeader) {
      std::printf("| scene | frames | CPU ms p50 | p90 | p99 | fps | calls p50 | max | frames over 40 calls | triangles p50 | max |\n");
      std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
      tableHeader = true;
    }
    if (scene == "menu") {
      PrintRow("menu", Measure(o, {}, MainScreenShown, 2.0));
    } else {
      PrintRow("play", Measure(o, {"--mode", "free", "--song", std::to_string(o.song), "--diff", o.diff, "--autoplay"},
                               [] { return Context::Current().isPlaying; }, 1.0));
    }
  }
  if (ownDir) fs::remove_all(o.dataDir);
  return 0;
}
