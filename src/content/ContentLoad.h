#pragma once
// Reading, checking and writing the built catalogue. The game loads only the built form (catalogue.bin, one
// compact binary file); chart source text is read by the build step alone (ContentBuild.h).

#include <string>
#include <vector>

#include "content/Catalogue.h"

namespace content {

// The three authored lists, in authored order.
struct Catalogue {
  std::vector<CharacterConfig> Characters;
  std::vector<SongConfig> Songs;
  std::vector<WeekConfig> Weeks;
};

// One content error: where it is and what is wrong with it.
struct Problem {
  std::string file;    // e.g. "catalogue/songs.json" or "catalogue.bin"
  std::string record;  // e.g. "song 7 (MidnightKiln)", "song 7 (MidnightKiln) HARD section 3 note 5"
  std::string field;   // e.g. "ID", "pos"
  std::string message; // what is wrong and what to do about it

  [[nodiscard]] std::string ToString() const;
};

struct LoadResult {
  Catalogue catalogue;
  std::vector<Problem> problems;  // empty when the catalogue is sound
  [[nodiscard]] bool ok() const { return problems.empty(); }
};

inline constexpr const char* kBuiltCatalogueFile = "catalogue.bin";

// The built content folder: $LANEBEAT_CONTENT_DIR when set, else an installed game's (PREFIX/share/lanebeat/
// content beside PREFIX/bin), else `content` beside the program, else the one this build wrote.
[[nodiscard]] std::string DefaultContentDir();
// The source assets (skeletons, music and picture files): $LANEBEAT_ASSET_DIR when set, else an installed
// game's (PREFIX/share/lanebeat/assets), else the source folder this build was made from.
[[nodiscard]] std::string AssetDir();

// Loads DIR/catalogue.bin and checks it. Never throws: every problem is returned; what could be read is kept.
[[nodiscard]] LoadResult LoadCatalogue(const std::string& dir);

// Writes DIR/catalogue.bin (creating DIR), through a temporary file so a failed write keeps the old one.
// Returns "" on success, else what went wrong.
[[nodiscard]] std::string WriteCatalogue(const Catalogue& catalogue, const std::string& dir);

// Where checked records came from, for the messages.
struct CheckFiles {
  std::string characters, songs, weeks;
  // Chart problems name the chart's DataFile (source charts) instead of `songs`.
  bool chartsByDataFile = false;
};

// What the game can play: a chart or music beyond these is an error when content is built or validated, and a
// chart beyond them is not loaded (it plays as an empty chart) rather than exhausting memory. The shipped
// charts stay far below them (at most 781 notes, 16 steps a section, a few minutes).
struct ContentLimits {
  static constexpr std::size_t kNotesPerChart = 20000;
  static constexpr std::size_t kSectionsPerChart = 10000;
  static constexpr int32_t kStepsPerSection = 64;
  static constexpr double kSongSeconds = 20 * 60;
};
// Whether a chart is within ContentLimits (its music length included).
[[nodiscard]] bool WithinLimits(const Song& song);

// Every broken invariant of the catalogue and its charts.
[[nodiscard]] std::vector<Problem> CheckCatalogue(const Catalogue& catalogue, const CheckFiles& files);
// The same, for records that all came from one file.
[[nodiscard]] std::vector<Problem> CheckCatalogue(const Catalogue& catalogue, const std::string& file);

}  // namespace content
