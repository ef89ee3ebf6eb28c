/*
 * Moves the saved record between memory and the preference store as JSON text. Saving without
 * arguments takes the game manager's record, and open batches turn such calls into one write when
 * the outermost ends. Loading copies text that is damaged or unreadable to a spare key before
 * anything can replace it. The overloads that take a store skip the batches and the trusted time.
 */
#include "core/Database.h"

#include "core/GameManager.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/platform/Platform.h"

namespace {

// The run's open batches.
struct SaveBatches {
  int depth = 0;
  bool pending = false;  // a save was asked for inside them
};

// Kept in the engine's context store, so the depth belongs to one run; an engine must be current.
SaveBatches& Batches() { return engine::Engine::Current().ctx().ensure<SaveBatches>(); }

}  // namespace

void Database::SaveData(const GameData& data, engine::PreferenceStore& store) {
  store.SetString(kKey, data.ToJson());
  store.Save();
}

void Database::SaveData() {
  GameManager* manager = GameManager::Instance();
  if (!manager || !manager->Data) {
    engine::log::Error("Database.SaveData: there is no saved record to save yet (the game manager has not started)");
    return;
  }
  if (SaveBatches& batches = Batches(); batches.depth > 0) {
    batches.pending = true;
    return;
  }
  manager->Data->NoteTrustedTime(engine::platform::Clock().Now());
  SaveData(*manager->Data, engine::platform::Preferences());
}

Database::SaveBatch::SaveBatch() { ++Batches().depth; }

Database::SaveBatch::~SaveBatch() {
  SaveBatches& batches = Batches();
  // With two nested batches the inner end takes the depth from 2 to 1 and stops here; the outer
  // end reaches 0 and goes on.
  if (--batches.depth > 0 || !batches.pending) return;
  // The depth is already 0, so the call below writes instead of marking itself pending again.
  batches.pending = false;
  SaveData();
}

namespace {

// A key beside "GameData" that holds nothing yet: KEY.suffix, then KEY.suffix-2, ...
std::string FreeKeyBeside(engine::PreferenceStore& store, const std::string& suffix) {
  const std::string base = std::string(Database::kKey) + "." + suffix;
  std::string key = base;
  // If the base key and "-2" are taken, the loop ends at "-3", so earlier copies are not
  // overwritten.
  for (int i = 2; store.HasKey(key); ++i) key = base + "-" + std::to_string(i);
  return key;
}

}  // namespace

std::unique_ptr<GameData> Database::LoadData(engine::PreferenceStore& store, bool* repaired) {
  if (repaired) *repaired = false;
  if (!store.HasKey(kKey)) return nullptr;
  const std::string text = store.GetString(kKey);
  std::string error;
  std::vector<std::string> repairs;
  if (auto data = GameData::FromJson(text, error, &repairs)) {
    if (!repairs.empty()) {
      const std::string aside = FreeKeyBeside(store, "damaged");
      store.SetString(aside, text);
      for (const std::string& repair : repairs) engine::log::Error("saved record: " + repair);
      engine::log::Error(std::string("saved record: ") + std::to_string(repairs.size()) +
                         " damaged member(s) repaired, the rest kept; the text as it was is kept under \"" + aside +
                         "\"");
      // The main key still holds the damaged text at this point; it is replaced when the caller
      // saves.
      if (repaired) *repaired = true;
    }
    return std::make_unique<GameData>(std::move(*data));
  }

  const std::string aside = FreeKeyBeside(store, "unreadable");
  store.SetString(aside, text);
  // Deleted after the copy is set, so the text is under one key or the other throughout.
  store.DeleteKey(kKey);
  engine::log::Error(std::string("saved record: the preference \"") + kKey + "\" cannot be read (" + error +
                     "); its text is kept under \"" + aside + "\" and the game starts with a new record");
  return nullptr;
}

std::unique_ptr<GameData> Database::LoadData(bool* repaired) {
  return LoadData(engine::platform::Preferences(), repaired);
}
