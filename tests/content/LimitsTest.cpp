// Charts that validate in every other way but cannot be played (a million notes, a section of a million steps,
// hours of music) are problems named by record and field when content is checked, and the game does not load
// their notes, so starting the song never tries to hold them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "ContentFixtures.h"

namespace fs = std::filesystem;

namespace {

using content::Catalogue;
using content::ContentLimits;

content::Song& Chart(Catalogue& c, int song, int diff) { return c.Songs[size_t(song)].Datas[size_t(diff)].SongData.song; }

// `count` player notes 10 ms apart, cycling through the lanes, in one section.
void FillNotes(content::Song& song, size_t count) {
  content::Notes section;
  section.mustHitSection = true;
  for (size_t i = 0; i < count; ++i) section.sectionData.push_back({2.0f + 0.01f * float(i), int32_t(i % 4), 0.f});
  song.notes = {section};
}

}  // namespace

TEST(ContentLimits, EachLimitIsAProblemOfItsChartAndTheGameLeavesThatChartOut) {
  struct Case {
    const char* what;
    std::function<void(content::Song&)> breakIt;
    const char* record;
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {"notes per chart", [](content::Song& s) { FillNotes(s, ContentLimits::kNotesPerChart + 1); },
       "song 2 (LanternRun) HARD", "sectionNotes", "the chart has 20001 notes; a chart may have at most 20000"},
      {"sections per chart", [](content::Song& s) { s.notes.resize(ContentLimits::kSectionsPerChart + 1); },
       "song 2 (LanternRun) HARD", "notes", "has 10001 sections"},
      {"steps per section", [](content::Song& s) { s.notes[1].lengthInSteps = 1000000; },
       "song 2 (LanternRun) HARD section 1", "lengthInSteps", "is 1000000; a section runs 0 to 64 steps"},
      {"negative steps", [](content::Song& s) { s.notes[0].lengthInSteps = -5; },
       "song 2 (LanternRun) HARD section 0", "lengthInSteps", "is -5"},
      {"song length by its sections", [](content::Song& s) {
         s.bpm = 1.f;
         for (auto& section : s.notes) section.lengthInSteps = 64;
       },
       "song 2 (LanternRun) HARD", "notes", "a song may run at most 1200 s"},
      {"song length by its last note", [](content::Song& s) { s.notes[1].sectionData.back().timeStart = 5000.f; },
       "song 2 (LanternRun) HARD", "notes", "the song runs 50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue catalogue = content_test::SmallCatalogue();
    c.breakIt(Chart(catalogue, 2, 2));
    bool found = false;
    std::string all;
    for (const content::Problem& p : content::CheckCatalogue(catalogue, "fixture.bin")) {
      all += "  " + p.ToString() + "\n";
      found |= p.record == c.record && p.field == c.field && p.message.find(c.message) != std::string::npos;
    }
    EXPECT_TRUE(found) << "expected " << c.record << " / " << c.field << " / " << c.message << ", got:\n" << all;
    EXPECT_FALSE(content::WithinLimits(Chart(catalogue, 2, 2)));

    // The built catalogue loads with the problem named and without that chart's notes; the rest stays.
    const fs::path dir = fs::temp_directory_path() / ("lanebeat_limits_" + std::to_string(::getpid()));
    ASSERT_EQ(content::WriteCatalogue(catalogue, dir.string()), "");
    const content::LoadResult loaded = content::LoadCatalogue(dir.string());
    fs::remove_all(dir);
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.catalogue.Songs[2].Datas[2].SongData.song.notes.empty());
    EXPECT_EQ(loaded.catalogue.Songs[2].Datas[1].SongData.song.notes.size(), 2u);
  }
}

TEST(ContentLimits, ChartsAtTheLimitsAreSound) {
  Catalogue catalogue = content_test::SmallCatalogue();
  FillNotes(Chart(catalogue, 1, 0), ContentLimits::kNotesPerChart);
  Chart(catalogue, 1, 1).notes[0].lengthInSteps = ContentLimits::kStepsPerSection;
  Chart(catalogue, 1, 1).notes[1].lengthInSteps = 0;
  for (int d = 0; d < 2; ++d) EXPECT_TRUE(content::WithinLimits(Chart(catalogue, 1, d))) << d;
  const auto problems = content::CheckCatalogue(catalogue, "fixture.bin");
  EXPECT_TRUE(problems.empty()) << problems[0].ToString();
}
