// One save of a full record: the record to JSON, into the store, and the store atomically to disk.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/Database.h"
#include "engine/platform/PreferenceStore.h"

namespace {

GameData FullRecord(size_t songs) {
  GameData d;
  d.Gold = 123456;
  d.ListUnlockSong.assign(songs, true);
  int32_t v = 1;
  for (auto* list : d.ScoreAndGradeLists()) {
    for (size_t i = 0; i < songs; ++i) list->push_back(v++ * 1000);
  }
  d.AndroidPNIndexes[PushNotificationType::REMIND_COMEBACK] = 41;
  d.AndroidPNIndexes[PushNotificationType::LUCKY_WHEEL] = 40;
  return d;
}

void BM_SaveRecordToMemory(benchmark::State& state) {
  const GameData d = FullRecord(54);
  engine::MemoryPreferenceStore store;
  for (auto _ : state) Database::SaveData(d, store);
}
BENCHMARK(BM_SaveRecordToMemory);

void BM_SaveRecordToDisk(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("lanebeat-save-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  GameData d = FullRecord(54);
  engine::FilePreferenceStore store(dir.string());
  // Each save changes the record: a save that changes nothing writes nothing.
  for (auto _ : state) {
    ++d.Gold;
    Database::SaveData(d, store);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveRecordToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
