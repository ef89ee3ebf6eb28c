#pragma once
// The build step: reads the source content (assets/catalogue/*.json and one chart per song and difficulty),
// checks it and writes the built catalogue the game loads. Only tools and the `content` command use this.

#include <string>
#include <vector>

#include "content/ContentLoad.h"

namespace content {

inline constexpr const char* kSongsFile = "catalogue/songs.json";
inline constexpr const char* kWeeksFile = "catalogue/weeks.json";
inline constexpr const char* kCharactersFile = "catalogue/characters.json";

// Reads and checks a source content folder. Problems name the source file, the record and the field.
[[nodiscard]] LoadResult ReadSourceContent(const std::string& srcDir);

// Turns one source chart (its JSON text) into the built chart; problems are added under `file`/`record`.
[[nodiscard]] Song BuildChart(const std::string& text, const std::string& file, const std::string& record,
                              std::vector<Problem>& problems);

// ReadSourceContent, then, when nothing is wrong, WriteCatalogue to outDir. Returns every problem; nothing
// is written when there is one.
[[nodiscard]] std::vector<Problem> BuildContent(const std::string& srcDir, const std::string& outDir);

}  // namespace content
