/*
 * Holds the built catalogue and the committed charts to the game's content rules: record counts,
 * rising prices and rewards, tempo and length ranges, and difficulty that grows from EASY to HARD.
 * The tests on content read one catalogue loaded through Shipped, and StatsOf reduces a chart to
 * the counts they compare. The final test does not use that catalogue; it runs the chart generator
 * again and compares its files with the assets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "content/ContentLoad.h"
#include "content/MusicNotes.h"

namespace fs = std::filesystem;

namespace {

// Loads on the first call and hands out the same catalogue afterwards, so callers must treat it as
// shared. The EXPECT runs on every call, so each test that uses a badly loaded catalogue reports
// it. The first problem is read only when loading failed.
const content::Catalogue& Shipped() {
  static const content::LoadResult loaded = content::LoadCatalogue(LANEBEAT_BUILT_CONTENT_DIR);
  EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.problems[0].ToString());
  return loaded.catalogue;
}

struct ChartStats {
  int playerNotes = 0, opponentNotes = 0, autoMoves = 0, opponentFixed = 0, chords = 0, holds = 0;
  bool playerSection = false, opponentSection = false;
};

// Counts notes by owner, as LaneOf decides it from the code and the section's side. Chords and
// holds are counted for the player alone. A note with code -4 adds to both opponentFixed and
// opponentNotes.
ChartStats StatsOf(const content::Song& song) {
  ChartStats s;
  for (const content::Notes& section : song.notes) {
    (section.mustHitSection ? s.playerSection : s.opponentSection) |= !section.sectionData.empty();
    // Keyed by exact start time and renewed for each section, so only notes of one section with
    // equal times make a chord.
    std::map<float, int> playerAt;
    for (const content::SectionNotes& note : section.sectionData) {
      const content::LaneAssignment lane = content::LaneOf(note.pos, section.mustHitSection);
      if (note.pos == -4) ++s.opponentFixed;
      if (lane.owner == content::NoteOwner::Automatic) ++s.autoMoves;
      if (lane.owner == content::NoteOwner::Opponent) ++s.opponentNotes;
      if (lane.owner != content::NoteOwner::Player) continue;
      ++s.playerNotes;
      if (note.length > 0.f) ++s.holds;
      // Counts when the second note arrives, so three notes at one time are still one chord.
      if (++playerAt[note.timeStart] == 2) ++s.chords;
    }
  }
  return s;
}

}  // namespace

TEST(ShippedContent, CatalogueShape) {
  const content::Catalogue& c = Shipped();
  ASSERT_EQ(c.Songs.size(), 54u);
  ASSERT_EQ(c.Weeks.size(), 17u);
  ASSERT_EQ(c.Characters.size(), 31u);
  EXPECT_EQ(c.Weeks[0].ListSongs, std::vector<KEZ_Song>{KEZ_Song::Tutorial});
  for (const WeekConfig& week : c.Weeks)
    for (KEZ_Song s : week.ListSongs) EXPECT_LT(static_cast<int>(s), 49) << "songs 49-53 are in no week";
  int skeletal = 0;
  for (const CharacterConfig& ch : c.Characters) {
    // Comparing the two empty() results for inequality demands exactly one of them: both filled or
    // both empty fails.
    EXPECT_NE(ch.SkeletonData.empty(), ch.AnimData.empty()) << ToString(ch.ID) << ": skeleton or frames, one of them";
    skeletal += !ch.SkeletonData.empty();
  }
  EXPECT_GT(skeletal, 0);
  EXPECT_LT(skeletal, 31);
}

TEST(ShippedContent, PricesRiseAndRewardsRiseWithDifficulty) {
  const content::Catalogue& c = Shipped();
  EXPECT_EQ(c.Songs[0].Price, 0);
  // Starts at 1 because each price is compared with the one before. The rewards of song 0 are
  // therefore not compared.
  for (std::size_t i = 1; i < c.Songs.size(); ++i) {
    EXPECT_GT(c.Songs[i].Price, c.Songs[i - 1].Price) << ToString(c.Songs[i].ID);
    EXPECT_LT(c.Songs[i].Datas[0].Reward, c.Songs[i].Datas[1].Reward) << ToString(c.Songs[i].ID);
    EXPECT_LT(c.Songs[i].Datas[1].Reward, c.Songs[i].Datas[2].Reward) << ToString(c.Songs[i].ID);
  }
}

TEST(ShippedContent, ChartsAreInRangeAndGrowHarder) {
  const content::Catalogue& c = Shipped();
  // Sums over all songs, one entry for each difficulty. Chords and holds need to grow only in
  // these sums, while player notes have to grow within every song.
  ChartStats total[3];
  for (const SongConfig& song : c.Songs) {
    const std::string name(ToString(song.ID));
    int notes[3];
    for (int d = 0; d < 3; ++d) {
      const content::Song& chart = song.Datas[d].SongData.song;
      EXPECT_GE(chart.bpm, 80.f) << name;
      EXPECT_LE(chart.bpm, 200.f) << name;
      EXPECT_GE(chart.speed, 1.f) << name;
      EXPECT_LE(chart.speed, 3.f) << name;
      const double seconds = content::MusicLengthSeconds(chart);
      if (song.ID == KEZ_Song::Tutorial) {
        EXPECT_LT(seconds, 60.0) << name;
      } else {
        EXPECT_GE(seconds, 60.0) << name;
        EXPECT_LE(seconds, 150.0) << name;
      }
      const ChartStats s = StatsOf(chart);
      EXPECT_TRUE(s.playerSection && s.opponentSection) << name << " " << d << ": sections trade sides";
      // Integer division rounds down: with 101 player notes the opponent needs at least 51.
      EXPECT_GT(s.opponentNotes, s.playerNotes / 2) << name << " " << d;
      notes[d] = s.playerNotes;
      total[d].playerNotes += s.playerNotes;
      total[d].chords += s.chords;
      total[d].holds += s.holds;
      total[d].autoMoves += s.autoMoves;
      total[d].opponentFixed += s.opponentFixed;
    }
    EXPECT_LT(notes[0], notes[1]) << name << ": NORMAL is denser than EASY";
    EXPECT_LT(notes[1], notes[2]) << name << ": HARD is denser than NORMAL";
  }
  for (int d = 1; d < 3; ++d) {
    EXPECT_GT(total[d].chords, total[d - 1].chords) << d;
    EXPECT_GT(total[d].holds, total[d - 1].holds) << d;
  }
  // Automatic moves and code -4 notes must both occur, yet together stay under a tenth of the
  // player's notes. With 1000 player notes, 99 pass and 100 fail.
  for (int d = 0; d < 3; ++d) {
    EXPECT_GT(total[d].autoMoves, 0) << d;
    EXPECT_GT(total[d].opponentFixed, 0) << d;
    // A few, not a flood.
    EXPECT_LT(total[d].autoMoves + total[d].opponentFixed, total[d].playerNotes / 10) << d;
  }
}

TEST(ShippedContent, TutorialIsGentle) {
  const content::Catalogue& c = Shipped();
  for (int d = 0; d < 3; ++d) {
    const content::Song& tutorial = c.Songs[0].Datas[d].SongData.song;
    // The yardstick is song 1 on EASY, for all three tutorial charts.
    const content::Song& first = c.Songs[1].Datas[0].SongData.song;
    EXPECT_LE(tutorial.speed, first.speed + 0.5f);
    const ChartStats s = StatsOf(tutorial);
    EXPECT_EQ(s.chords, 0);
    const auto notes = content::MusicNotesOf(tutorial);
    double closest = 1e9;
    // Far enough back that the gap before the first player note cannot become the closest one.
    double last = -1e9;
    for (const content::MusicNote& n : notes)
      if (n.owner == content::NoteOwner::Player) {
        closest = std::min(closest, n.musicSeconds - last);
        last = n.musicSeconds;
      }
    // At 120 bpm a beat is 0.5 s, so gaps down to 0.499 s pass; the millisecond absorbs rounding.
    EXPECT_GE(closest, 60.0 / tutorial.bpm - 1e-3) << "tutorial notes come at most one a beat";
  }
}

TEST(ShippedContent, CommittedChartsAreTheGeneratorsOutput) {
  // The process ID keeps test runs going on at the same time out of each other's directory.
  const fs::path out = fs::temp_directory_path() / ("lanebeat_chartgen_check_" + std::to_string(::getpid()));
  // Files left by an earlier run under the same ID would otherwise be compared and counted too.
  fs::remove_all(out);
  ASSERT_EQ(std::system((std::string(LANEBEAT_CHARTGEN_EXE) + " " + out.string()).c_str()), 0);
  const fs::path assets = fs::path(LANEBEAT_SOURCE_DIR) / "assets";
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), out);
    // Reads in binary so that the comparison is byte for byte. A file that cannot be opened reads
    // as an empty string, so a missing asset shows up as a difference.
    auto read = [](const fs::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(entry.path()), read(assets / rel)) << rel << " differs: rerun lanebeat_chartgen assets";
    ++compared;
  }
  // Without the count, a generator that wrote nothing would pass, as the loop would have nothing
  // to compare. 162 is 54 songs at three difficulties.
  EXPECT_EQ(compared, 2 + 162);
  fs::remove_all(out);
}
