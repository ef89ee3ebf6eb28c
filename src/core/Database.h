#pragma once
// Database: writes the saved record to the preference store and reads it back.

#include <memory>
#include <string>

#include "core/GameData.h"

namespace engine {
class PreferenceStore;
}

class Database {
 public:
  static constexpr const char* kKey = "GameData";

  // Stores GameManager.Data under "GameData" and writes the store to disk at once (inside a SaveBatch: at the
  // batch's end). The record's latest trusted time is raised to the clock's now first.
  static void SaveData();

  // While one is alive, SaveData() is held back; the outermost one saves once at its end if any save was asked
  // for. Start-up's steps each save; one batch around them keeps the previous record as the backup instead of
  // a copy of the first step's.
  class SaveBatch {
   public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
  };
  // The record under "GameData", or nullptr when there is none. Text that is not a record is moved to a key of
  // its own ("GameData.unreadable", "GameData.unreadable-2", ...) so it is kept, the log says so in one line,
  // and nullptr is returned so that start-up makes a fresh record. A record with damaged members loads with
  // those members repaired (GameData::FromJson): each repair is logged naming the member, the text as it was is
  // kept the same way under "GameData.damaged" (numbered likewise) and `repaired` is set so the caller saves.
  [[nodiscard]] static std::unique_ptr<GameData> LoadData(bool* repaired = nullptr);

  // The same on a given record and store (tests, tools).
  static void SaveData(const GameData& data, engine::PreferenceStore& store);
  [[nodiscard]] static std::unique_ptr<GameData> LoadData(engine::PreferenceStore& store, bool* repaired = nullptr);
};
