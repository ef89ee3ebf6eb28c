/*
 * Resolves the ids held in song and week records into full records by asking ConfigManager, giving
 * nullptr when there is no manager instance.
 */
#include "content/Catalogue.h"

#include <string>

#include "content/ConfigManager.h"
#include "engine/object/Log.h"

const CharacterConfig* SongConfig::EnemyData() const {
  ConfigManager* manager = ConfigManager::Instance();
  return manager ? manager->GetCharacter(Enemy) : nullptr;
}

const SongConfig* WeekConfig::GetSongConfig(int index) const {
  // With three songs, indexes 0 to 2 pass; an empty list rejects every index, 0 included.
  if (index < 0 || index >= static_cast<int>(ListSongs.size())) {
    engine::log::Error("[WeekConfig] week " + std::string(ToString(ID)) + " has " +
                       std::to_string(ListSongs.size()) + " songs; GetSongConfig(" + std::to_string(index) +
                       ") is outside the list");
    return nullptr;
  }
  ConfigManager* manager = ConfigManager::Instance();
  return manager ? manager->GetSong(ListSongs[static_cast<std::size_t>(index)]) : nullptr;
}
