#pragma once
// The catalogue records: songs with one chart per difficulty, story weeks and characters.
// Pictures, clips and animation data are named by asset key (a file under assets/ or a drawn picture's name).

#include <cstdint>
#include <string>
#include <vector>

#include "content/Chart.h"
#include "content/ContentIds.h"

struct CharacterConfig;
struct SongConfig;

struct SongDiff {
  int32_t Reward = 0;  // gold for winning at this difficulty
  Difficult Diff = Difficult::EASY;
  std::string DataFile;  // the chart's source file, relative to assets/; never read during play
  content::SongData SongData;
};

struct SongConfig {
  KEZ_Song ID = KEZ_Song::Tutorial;
  std::string Name;
  std::string Music;  // music file relative to assets/; empty: music is synthesised from the chart
  int32_t Price = 0;
  KEZ_Character Enemy = KEZ_Character::Dottie;
  std::vector<SongDiff> Datas;  // indexed by Difficult value
  std::string Background;       // picture key; empty keeps the play field's picture
  bool EnemyShakeCamera = false;
  int32_t HotIndex = 0;

  // The opponent's record, through ConfigManager (defined beside it); nullptr when the catalogue has none.
  [[nodiscard]] const CharacterConfig* EnemyData() const;
};

struct WeekConfig {
  KEZ_Week ID = KEZ_Week::Warmup;
  std::string Name;
  std::string Cover;       // picture key of the week's card
  std::string Background;  // picture key behind the story screen
  std::vector<KEZ_Song> ListSongs;

  // ConfigManager's record of ListSongs[index] (defined beside ConfigManager). An index outside the list is a
  // programming error: it logs and returns nullptr rather than reading past the list.
  [[nodiscard]] const SongConfig* GetSongConfig(int index) const;
};

struct CharacterConfig {
  KEZ_Character ID = KEZ_Character::Dottie;
  std::string Avatar;        // picture key; shown for an opponent without a skeleton
  std::string SkeletonData;  // skeleton key (assets/skeletons/); empty: drawn by Avatar + AnimData
  std::string AnimData;      // frame-animation key used when SkeletonData is empty
  std::string Name;          // display name
};
