#include "core/Database.h"

#include "core/GameManager.h"
#include "engine/object/Log.h"
#include "engine/platform/Platform.h"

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
  SaveData(*manager->Data, engine::platform::Preferences());
}

std::unique_ptr<GameData> Database::LoadData(engine::PreferenceStore& store) {
  if (!store.HasKey(kKey)) return nullptr;
  const std::string text = store.GetString(kKey);
  std::string error;
  if (auto data = GameData::FromJson(text, error)) return std::make_unique<GameData>(std::move(*data));

  std::string aside = std::string(kKey) + ".unreadable";
  for (int i = 2; store.HasKey(aside); ++i) aside = std::string(kKey) + ".unreadable-" + std::to_string(i);
  store.SetString(aside, text);
  store.DeleteKey(kKey);
  engine::log::Error(std::string("saved record: the preference \"") + kKey + "\" cannot be read (" + error +
                     "); its text is kept under \"" + aside + "\" and the game starts with a new record");
  return nullptr;
}

std::unique_ptr<GameData> Database::LoadData() { return LoadData(engine::platform::Preferences()); }
