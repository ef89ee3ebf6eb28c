#pragma once
// The catalogue manager: every Part finds songs, weeks and characters here. Read-only once created.

#include <string>
#include <unordered_map>
#include <vector>

#include "content/Catalogue.h"
#include "content/ContentLoad.h"
#include "content/MusicNotes.h"
#include "core/Singleton.h"

class ConfigManager : public Singleton<ConfigManager> {
 public:
  // Value -> record, rebuilt from the lists on creation and by RebuildMaps.
  std::unordered_map<KEZ_Character, const CharacterConfig*> DicCharacter;
  std::unordered_map<KEZ_Song, const SongConfig*> DicSong;
  std::unordered_map<KEZ_Week, const WeekConfig*> DicWeek;
  std::vector<CharacterConfig> Characters;
  std::vector<SongConfig> Songs;
  std::vector<WeekConfig> Weeks;

  // The record with this value, else the last list entry carrying it, else nullptr.
  [[nodiscard]] const SongConfig* GetSong(KEZ_Song id) const;
  [[nodiscard]] const WeekConfig* GetWeek(KEZ_Week id) const;
  [[nodiscard]] const CharacterConfig* GetCharacter(KEZ_Character id) const;

  // Clears the three maps and adds every list entry in list order. A repeated value keeps the first record
  // and is logged (the loader has already reported it as a content error).
  void RebuildMaps();
  // Replaces the lists (tests, tools) and rebuilds the maps.
  void SetCatalogue(content::Catalogue catalogue);

  // Problems found when the catalogue was loaded on creation; empty when it loaded cleanly.
  [[nodiscard]] const std::vector<content::Problem>& LoadProblems() const { return loadProblems_; }

 protected:
  // Registers the instance, loads the built catalogue from content::DefaultContentDir() unless the lists were
  // already set, and builds the maps.
  void Awake() override;

 private:
  std::vector<content::Problem> loadProblems_;
};

namespace content {
// The same for a song of the catalogue (ConfigManager's); empty when the song or its chart is missing.
[[nodiscard]] std::vector<MusicNote> MusicNotesOf(KEZ_Song song, Difficult diff);
}  // namespace content
