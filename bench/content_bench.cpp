// Loading the whole built catalogue, as the game does when its catalogue manager is created.

#include <benchmark/benchmark.h>

#include "content/ContentLoad.h"

// Times one full catalogue load per iteration and reports the notes in the last one, summed over
// the sections of each song's difficulties; a failed load ends the run with its first problem.
static void BM_LoadBuiltCatalogue(benchmark::State& state) {
  const std::string dir = content::DefaultContentDir();
  std::size_t notes = 0;
  for (auto _ : state) {
    content::LoadResult loaded = content::LoadCatalogue(dir);
    if (!loaded.ok()) {
      state.SkipWithError(loaded.problems[0].ToString().c_str());
      return;
    }
    // Reset on each pass, so the counter shows one catalogue's notes, not a sum over iterations.
    notes = 0;
    for (const SongConfig& song : loaded.catalogue.Songs)
      for (const SongDiff& diff : song.Datas)
        for (const content::Notes& section : diff.SongData.song.notes) notes += section.sectionData.size();
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["notes"] = static_cast<double>(notes);
}
BENCHMARK(BM_LoadBuiltCatalogue)->Unit(benchmark::kMillisecond);
