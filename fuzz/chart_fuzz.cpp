// Chart source text through the build step and the content check: no input may crash either, and a chart the
// check passes must hold what play relies on (lane codes -7 to 7, finite times in playing order, holds >= 0).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ContentBuild.h"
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetEcho(false);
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
  if (!problems.empty()) return 0;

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
