// Chart source text through the build step and the content check, then built and loaded as the game loads it:
// no input may crash any of them; a chart the check passes must hold what play relies on (lane codes -7 to 7,
// finite times in playing order, holds >= 0, within the content limits) and load back as it was built; a chart
// beyond the limits loads without its notes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/ContentBuild.h"
#include "content/ContentLoad.h"
#include "engine/object/Log.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "chart passed the check but %s\n", what);
  std::abort();
}

// One song holding the chart at every difficulty, with the character it names, so that only the chart's own
// problems are reported.
content::Catalogue CatalogueOf(const content::Song& chart) {
  content::Catalogue c;
  c.Characters.emplace_back();
  SongConfig& song = c.Songs.emplace_back();
  for (Difficult d : {Difficult::EASY, Difficult::NORMAL, Difficult::HARD}) {
    SongDiff& diff = song.Datas.emplace_back();
    diff.Diff = d;
    diff.DataFile = "charts/fuzz.json";
    diff.SongData.song = chart;
  }
  return c;
}

std::string& BuiltDir() {
  static std::string dir;
  return dir;
}

// Builds the catalogue into the scratch folder and loads it back, as the game would.
content::LoadResult BuildAndLoad(const content::Catalogue& catalogue) {
  const std::string error = content::WriteCatalogue(catalogue, BuiltDir());
  if (!error.empty()) {
    std::fprintf(stderr, "the built catalogue cannot be written: %s\n", error.c_str());
    std::abort();
  }
  return content::LoadCatalogue(BuiltDir());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetEcho(false);
  BuiltDir() = (std::filesystem::temp_directory_path() / ("lanebeat-fuzz-chart-" + std::to_string(::getpid()))).string();
  std::atexit([] { std::filesystem::remove_all(BuiltDir()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<content::Problem> problems;
  const content::Song chart = content::BuildChart(text, "charts/fuzz.json", "song 0 (Tutorial) HARD", problems);
  const content::Catalogue catalogue = CatalogueOf(chart);
  std::vector<content::Problem> checked =
      content::CheckCatalogue(catalogue, content::CheckFiles{"characters", "songs", "weeks", true});
  problems.insert(problems.end(), checked.begin(), checked.end());
  for (const content::Problem& p : problems) Require(!p.ToString().empty(), "a problem has no text");
  const content::LoadResult loaded = BuildAndLoad(catalogue);
  const content::Song& back = loaded.catalogue.Songs.at(0).Datas.at(2).SongData.song;
  if (!content::WithinLimits(chart)) {
    Require(!loaded.ok() && back.notes.empty(), "a chart beyond the limits loads with its notes");
    return 0;
  }
  if (!problems.empty()) return 0;
  Require(loaded.ok(), "the built chart does not load back cleanly");
  Require(back.notes.size() == chart.notes.size(), "the built chart loads back with other sections");
  for (size_t s = 0; s < chart.notes.size(); ++s)
    Require(back.notes[s].sectionData.size() == chart.notes[s].sectionData.size(), "a section loads back different");

  float previous = -INFINITY;
  for (const content::Notes& section : chart.notes) {
    for (const content::SectionNotes& note : section.sectionData) {
      Require(note.pos >= -7 && note.pos <= 7, "a lane code is outside -7 ... 7");
      Require(std::isfinite(note.timeStart) && note.timeStart >= 0.f, "a time is not a finite time >= 0");
      Require(note.timeStart >= previous, "the notes are out of playing order");
      Require(std::isfinite(note.length) && note.length >= 0.f, "a hold is not a finite length >= 0");
      previous = note.timeStart;
    }
  }
  Require(chart.bpm > 0.f && std::isfinite(chart.bpm), "the tempo is not positive");
  Require(chart.speed > 0.f && std::isfinite(chart.speed), "the speed is not positive");
  return 0;
}
