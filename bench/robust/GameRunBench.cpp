// The whole game run headless, in process, as `lanebeat --headless` runs it: the time from launch to the main
// screen (budget: under 300 ms), and the heap allocations per frame once a song is in steady play (budget: none).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "app/GameRun.h"
#include "app/RegisterGame.h"
#include "core/Context.h"
#include "core/GameManager.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "engine/tween/Tween.h"
#include "screens/MainScreen.h"

namespace {

namespace fs = std::filesystem;

fs::path DataDir(const std::string& tag) {
  return fs::temp_directory_path() / ("lanebeat-bench-" + tag + "-" + std::to_string(::getpid()));
}

bool MainScreenShown() {
  MainScreen* screen = MainScreen::Instance().get();
  return screen && screen->object().activeInHierarchy();
}

struct RunResult {
  int64_t frames = 0;
  bool done = false;  // `done` said so before the frame limit
};

// Runs the game until `done` says so after a frame, or for at most `frames` frames.
RunResult RunUntil(const fs::path& dir, std::vector<std::string> extra, std::function<bool()> done, int frames) {
  std::vector<std::string> args = {"--headless", "--data-dir", dir.string(), "--frames", std::to_string(frames)};
  args.insert(args.end(), extra.begin(), extra.end());
  RunResult result;
  app::GameRegistry registry;
  app::RegisterGame(registry);
  registry.seams.afterFrame = [&](engine::Engine&) {
    ++result.frames;
    result.done = done();
    return !result.done;
  };
  app::RunGame(args, registry);
  return result;
}

// `returning`: the data folder already holds a record (a returning player); otherwise every run is a first one.
void StartToMainScreen(benchmark::State& state, bool returning) {
  engine::log::SetEcho(false);
  const fs::path dir = DataDir(returning ? "returning" : "first");
  fs::remove_all(dir);
  if (returning) RunUntil(dir, {}, MainScreenShown, 600);
  int64_t frames = 0;
  bool reached = true;
  for (auto _ : state) {
    if (!returning) {
      state.PauseTiming();
      fs::remove_all(dir);
      state.ResumeTiming();
    }
    const RunResult run = RunUntil(dir, {}, MainScreenShown, 600);
    frames = run.frames;
    reached = reached && run.done;
  }
  fs::remove_all(dir);
  engine::log::SetEcho(true);
  if (!reached) state.SkipWithError("the main screen did not show within 600 frames");
  state.counters["frames"] = double(frames);
}

void BM_StartToMainScreenFirstLaunch(benchmark::State& state) { StartToMainScreen(state, false); }
BENCHMARK(BM_StartToMainScreenFirstLaunch)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToMainScreenReturningPlayer(benchmark::State& state) { StartToMainScreen(state, true); }
BENCHMARK(BM_StartToMainScreenReturningPlayer)->Unit(benchmark::kMillisecond)->Iterations(10);

// Free play of song 1 at NORMAL with autoplay: after `warmFrames` frames of play (pools filled, texts cached),
// the allocations of the next `countFrames` frames are counted. `feedback`: the hit sound and EARLY/LATE on
// PERFECT hits switched on, and a lane pressed between the notes every quarter second besides autoplay's
// presses, so that early presses, GOOD hits, broken combos and their texts are in the count too.
void SteadyPlay(benchmark::State& state, bool feedback) {
  engine::log::SetEcho(false);
  const fs::path dir = DataDir(feedback ? "steady-feedback" : "steady");
  fs::remove_all(dir);
  std::vector<std::string> extra = {"--mode", "free", "--song", "1", "--diff", "normal", "--autoplay"};
  if (feedback) {
    fs::create_directories(dir);
    const fs::path script = dir / "mash.script";
    std::ofstream out(script);
    for (int i = 0; i < 4 * 60; ++i) out << "wait 0.25\npress " << i % 4 << "\nwait 0.03\nrelease " << i % 4 << "\n";
    extra.push_back("--script");
    extra.push_back(script.string());
  }
  const int warmFrames = 20 * 60, countFrames = 10 * 60;
  uint64_t allocations = 0;
  size_t tweenStates = 0;
  int counted = 0;
  bool playing = true;
  for (auto _ : state) {
    int64_t frame = 0;
    uint64_t startCount = 0;
    counted = 0;
    RunUntil(dir, extra,
             [&] {
               ++frame;
               if (feedback && frame == 1) {
                 if (GameManager* manager = GameManager::Instance(); manager && manager->Data) {
                   manager->Data->HitSound = true;
                   manager->Data->EarlyLatePerfect = true;
                 }
               }
               if (frame == warmFrames) {
                 startCount = bench::AllocationCount();
                 // LANEBEAT_BENCH_TRACE_ALLOCS=N prints where the first N counted allocations come from.
                 if (const char* n = std::getenv("LANEBEAT_BENCH_TRACE_ALLOCS")) bench::TraceAllocations(true, std::atoi(n));
               }
               if (frame > warmFrames) ++counted;
               if (frame == warmFrames + countFrames) {
                 allocations = bench::AllocationCount() - startCount;
                 tweenStates = engine::tween::Manager().pooledCount();
                 bench::TraceAllocations(false);
                 playing = playing && Context::Current().isPlaying;
                 return true;
               }
               return false;
             },
             warmFrames + countFrames + 1);
  }
  fs::remove_all(dir);
  engine::log::SetEcho(true);
  if (!playing) state.SkipWithError("the song was not in play while counting");
  state.counters["frames"] = double(counted);
  state.counters["allocs_per_frame"] = counted ? double(allocations) / counted : 0.0;
  state.counters["allocs_total"] = double(allocations);
  state.counters["tween_states"] = double(tweenStates);
}
void BM_AllocationsPerFrameInSteadyPlay(benchmark::State& state) { SteadyPlay(state, false); }
BENCHMARK(BM_AllocationsPerFrameInSteadyPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AllocationsPerFrameInSteadyPlayWithFeedback(benchmark::State& state) { SteadyPlay(state, true); }
BENCHMARK(BM_AllocationsPerFrameInSteadyPlayWithFeedback)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
