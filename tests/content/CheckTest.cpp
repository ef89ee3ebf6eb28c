/*
 * Exercises content::CheckCatalogue by taking the sound catalogue from the fixtures, damaging it
 * in memory and looking at the problems that come back. The undamaged catalogue must give none,
 * otherwise a problem found later would prove nothing about the damage. A table covers the single
 * breaks, matching by file, record and field. The last two tests cover a case that must stay
 * silent and the naming used when problems refer to source charts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ContentFixtures.h"

namespace {

using content::Catalogue;
using content::Problem;

// Returns a reference into the catalogue, so an edit through it changes the catalogue under test.
// Both arguments are list positions, not IDs, and they are not range checked. Positions 0, 1 and 2
// of diff are EASY, NORMAL and HARD in the fixture.
content::Song& Chart(Catalogue& c, int song, int diff) { return c.Songs[song].Datas[diff].SongData.song; }

std::string Dump(const std::vector<Problem>& problems) {
  std::string s;
  for (const Problem& p : problems) s += "  " + p.ToString() + "\n";
  return s;
}

}  // namespace

TEST(CheckCatalogue, SoundCatalogueHasNoProblems) {
  const auto problems = content::CheckCatalogue(content_test::SmallCatalogue(), "fixture");
  EXPECT_TRUE(problems.empty()) << Dump(problems);
}

TEST(CheckCatalogue, EachBrokenInvariantIsNamedByRecordAndField) {
  // One way to damage the catalogue and the problem it must raise. The record is matched as a
  // substring, so "song 2" is enough where the full text also carries a name or difficulty, while
  // the field must match exactly.
  struct Case {
    const char* what;
    std::function<void(Catalogue&)> breakIt;
    const char* record;  // part of the problem's record
    const char* field;
  };
  const Case cases[] = {
      {"repeated character", [](Catalogue& c) { c.Characters[1].ID = KEZ_Character(0); }, "character 0", "ID"},
      {"repeated song", [](Catalogue& c) { c.Songs[2].ID = KEZ_Song(1); }, "song 1 (CopperSkies)", "ID"},
      {"songs out of value order", [](Catalogue& c) { std::swap(c.Songs[1], c.Songs[2]); }, "song 2", "ID"},
      {"song value outside the enumeration", [](Catalogue& c) { c.Songs[3].ID = KEZ_Song(99); }, "song 99", "ID"},
      {"repeated week", [](Catalogue& c) { c.Weeks[1].ID = KEZ_Week::Warmup; }, "week 0", "ID"},
      {"two charts only", [](Catalogue& c) { c.Songs[1].Datas.pop_back(); }, "song 1", "Datas"},
      {"chart under the wrong difficulty", [](Catalogue& c) { c.Songs[1].Datas[2].Diff = Difficult::EASY; },
       "song 1 (CopperSkies) HARD", "Diff"},
      {"enemy without a record", [](Catalogue& c) { c.Songs[2].Enemy = KEZ_Character(7); }, "song 2", "Enemy"},
      {"week song without a record", [](Catalogue& c) { c.Weeks[0].ListSongs.push_back(KEZ_Song(20)); }, "week 0",
       "ListSongs"},
      {"week 1 not songs 1-3", [](Catalogue& c) { std::swap(c.Weeks[1].ListSongs[0], c.Weeks[1].ListSongs[1]); },
       "week 1", "ListSongs"},
      {"week 1 short", [](Catalogue& c) { c.Weeks[1].ListSongs.pop_back(); }, "week 1", "ListSongs"},
      {"notes out of order in a section",
       [](Catalogue& c) { std::swap(Chart(c, 0, 1).notes[1].sectionData[2], Chart(c, 0, 1).notes[1].sectionData[3]); },
       "song 0 (Tutorial) NORMAL section 1 note 3", "timeStart"},
      {"sections out of order", [](Catalogue& c) { std::swap(Chart(c, 1, 0).notes[0], Chart(c, 1, 0).notes[1]); },
       "song 1 (CopperSkies) EASY section 1 note 0", "timeStart"},
      {"lane code too high", [](Catalogue& c) { Chart(c, 2, 2).notes[0].sectionData[1].pos = 8; },
       "song 2 (LanternRun) HARD section 0 note 1", "pos"},
      {"lane code too low", [](Catalogue& c) { Chart(c, 2, 2).notes[0].sectionData[1].pos = -8; },
       "section 0 note 1", "pos"},
      {"two notes of one lane at once", [](Catalogue& c) { Chart(c, 3, 0).notes[1].sectionData[1].pos = 0; },
       "song 3 (SugarStatic) EASY section 1 note 1", "pos"},
      {"hold into the next note of its lane",
       [](Catalogue& c) {
         // The fixture has this note in lane 2. Without the move, no later note would share lane 1
         // and the long hold below would run into nothing. The fixture's own 400 ms hold ends at
         // 3.9 s and would still clear it.
         Chart(c, 3, 1).notes[1].sectionData[3].pos = 1;       // lane 1 at 4.0 s
         Chart(c, 3, 1).notes[1].sectionData[2].length = 600;  // lane 1 from 3.5 s held until 4.1 s
       },
       "song 3 (SugarStatic) NORMAL section 1 note 2", "length"},
      {"note due before the chart starts", [](Catalogue& c) { Chart(c, 1, 1).notes[0].sectionData[0].timeStart = -0.2f; },
       "song 1 (CopperSkies) NORMAL section 0 note 0", "timeStart"},
      {"no tempo", [](Catalogue& c) { Chart(c, 1, 2).bpm = 0.f; }, "song 1 (CopperSkies) HARD", "bpm"},
      {"no scroll speed", [](Catalogue& c) { Chart(c, 1, 2).speed = 0.f; }, "song 1 (CopperSkies) HARD", "speed"},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh catalogue, so no break carries over into the next one.
    Catalogue catalogue = content_test::SmallCatalogue();
    c.breakIt(catalogue);
    const auto problems = content::CheckCatalogue(catalogue, "fixture.bin");
    bool found = false;
    // One matching problem is enough. Others may come with it, because a single break can upset
    // more than one rule.
    for (const Problem& p : problems)
      found |= p.file == "fixture.bin" && p.field == c.field && p.record.find(c.record) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": expected a problem with record \"" << c.record << "\" and field " << c.field
                       << ", got:\n"
                       << Dump(problems);
  }
}

// A clash needs the same lane and the same owner. Code 4 in a player section is lane 0 of the
// opponent, so it may share 3.0 s with the player's code 0. It goes in at index 1, between the two
// notes already at 3.0 s, which keeps the section in time order.
TEST(CheckCatalogue, SameLaneOfDifferentSidesIsNoClash) {
  Catalogue c = content_test::SmallCatalogue();
  // An opponent note (code 4 in the player's section) at the time of the player's lane-0 note.
  Chart(c, 1, 0).notes[1].sectionData.insert(Chart(c, 1, 0).notes[1].sectionData.begin() + 1, {3.0f, 4, 0.f});
  const auto problems = content::CheckCatalogue(c, "fixture");
  EXPECT_TRUE(problems.empty()) << Dump(problems);
}

// Given CheckFiles instead of a single file name, the check reports the chart's own DataFile, a
// row in place of a note, and the source field name. Only sectionData is changed here, so the code
// that gets judged is the one held there, not the one in sectionNotes.
TEST(CheckCatalogue, SourceChartsNameTheirFileAndRows) {
  Catalogue c = content_test::SmallCatalogue();
  Chart(c, 2, 1).notes[1].sectionData[0].pos = 9;
  const auto problems =
      content::CheckCatalogue(c, content::CheckFiles{"characters.json", "songs.json", "weeks.json", true});
  // Stops the test here unless there is exactly one problem, as the lines below index the first.
  ASSERT_EQ(problems.size(), 1u) << Dump(problems);
  EXPECT_EQ(problems[0].file, "charts/song2-1.json");
  EXPECT_EQ(problems[0].record, "song 2 (LanternRun) NORMAL section 1 row 0");
  EXPECT_EQ(problems[0].field, "sectionNotes lane code");
}
