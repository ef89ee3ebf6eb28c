#pragma once
// GameManager: owns the saved record for the whole run and runs the game's start-up on its first frame.

#include <functional>
#include <memory>

#include "core/GameData.h"
#include "core/Singleton.h"

class GameManager : public Singleton<GameManager> {
 public:
  // The one saved record; set by start-up.
  std::unique_ptr<GameData> Data;
  bool GameInited = false;

  // Where the run's start-up reads the catalogue's song count; unset means ConfigManager's song list.
  [[nodiscard]] static std::function<int()>& songCountSource();

  // Loads the record (or makes a new one) and brings it up to date with a catalogue of `songCount` songs,
  // saving as it goes.
  void LoadGameData(int songCount);
  // Schedules the daily comeback reminder 24 hours ahead (replacing a pending one) and saves.
  void SetupOfflinePN();
  // The whole start-up: record, reminders, then the move to the gameplay scene.
  void RunStartup();

  [[nodiscard]] static int CatalogueSongCount();

 protected:
  void Start() override { RunStartup(); }
};
