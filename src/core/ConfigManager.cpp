/*
 * Loads the content catalogue into lists and answers lookups by value through maps that point into
 * those lists. Since the maps hold addresses, RebuildMaps has to run after a change that replaces
 * or moves records, as it does in Awake and SetCatalogue. The song, week and chart helpers go
 * through the manager's instance and give nullptr or an empty list without one.
 */
#include "core/ConfigManager.h"

#include <string>

#include "content/MusicNotes.h"
#include "engine/object/Log.h"

namespace {

template <class Id, class Record>
void Rebuild(std::unordered_map<Id, const Record*>& map, const std::vector<Record>& list, const char* kind) {
  // The old pointers go first, since the list they pointed into may have been replaced.
  map.clear();
  for (const Record& record : list) {
    if (!map.emplace(record.ID, &record).second)
      engine::log::Error(std::string("[ConfigManager] ") + kind + " value " + std::string(ToString(record.ID)) +
                         " is listed twice; the first record is used. Give each record its own value.");
  }
}

template <class Id, class Record>
const Record* Find(const std::unordered_map<Id, const Record*>& map, const std::vector<Record>& list, Id id) {
  if (auto it = map.find(id); it != map.end()) return it->second;
  // Reached for a record that was added to the list after the maps were built. The search runs
  // from the back, so among repeats the last one wins here, while the map keeps the first.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->ID == id) return &*it;
  return nullptr;
}

}  // namespace

void ConfigManager::Awake() {
  Singleton<ConfigManager>::Awake();
  // One filled list is enough to skip loading, so a catalogue set beforehand is not overwritten.
  if (Characters.empty() && Songs.empty() && Weeks.empty()) {
    content::LoadResult loaded = content::LoadCatalogue(content::DefaultContentDir());
    loadProblems_ = std::move(loaded.problems);
    for (const content::Problem& problem : loadProblems_) engine::log::Error("[ConfigManager] " + problem.ToString());
    Characters = std::move(loaded.catalogue.Characters);
    Songs = std::move(loaded.catalogue.Songs);
    Weeks = std::move(loaded.catalogue.Weeks);
  }
  // Needed for preset lists too, as filling the lists does not touch the maps.
  RebuildMaps();
}

void ConfigManager::RebuildMaps() {
  Rebuild(DicCharacter, Characters, "character");
  Rebuild(DicSong, Songs, "song");
  Rebuild(DicWeek, Weeks, "week");
}

void ConfigManager::SetCatalogue(content::Catalogue catalogue) {
  Characters = std::move(catalogue.Characters);
  Songs = std::move(catalogue.Songs);
  Weeks = std::move(catalogue.Weeks);
  loadProblems_.clear();
  RebuildMaps();
}

const SongConfig* ConfigManager::GetSong(KEZ_Song id) const { return Find(DicSong, Songs, id); }
const WeekConfig* ConfigManager::GetWeek(KEZ_Week id) const { return Find(DicWeek, Weeks, id); }
const CharacterConfig* ConfigManager::GetCharacter(KEZ_Character id) const {
  return Find(DicCharacter, Characters, id);
}

// The records' lookups through the catalogue manager: they live beside it, since the records are plain content.
const CharacterConfig* SongConfig::EnemyData() const {
  ConfigManager* manager = ConfigManager::Instance();
  return manager ? manager->GetCharacter(Enemy) : nullptr;
}

const SongConfig* WeekConfig::GetSongConfig(int index) const {
  if (index < 0 || index >= static_cast<int>(ListSongs.size())) {
    engine::log::Error("[WeekConfig] week " + std::string(ToString(ID)) + " has " +
                       std::to_string(ListSongs.size()) + " songs; GetSongConfig(" + std::to_string(index) +
                       ") is outside the list");
    return nullptr;
  }
  ConfigManager* manager = ConfigManager::Instance();
  return manager ? manager->GetSong(ListSongs[static_cast<std::size_t>(index)]) : nullptr;
}

namespace content {

std::vector<MusicNote> MusicNotesOf(KEZ_Song id, Difficult diff) {
  ConfigManager* manager = ConfigManager::Instance();
  const SongConfig* song = manager ? manager->GetSong(id) : nullptr;
  // A negative difficulty turns into a huge index, so the single size check below rejects both
  // ends.
  const auto index = static_cast<std::size_t>(diff);
  if (!song || index >= song->Datas.size()) return {};
  return MusicNotesOf(song->Datas[index].SongData.song);
}

}  // namespace content
