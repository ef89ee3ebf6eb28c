/*
 * Follows song content from source JSON to the catalogue the game loads: BuildChart turns chart
 * text into timed notes, MusicNotesOf turns them back into music times, and WriteCatalogue and
 * LoadCatalogue store and restore the whole catalogue. Faults are collected as Problem records, so
 * the tests inspect that list for the record, field or file it names. The command tests run the
 * program itself and read its exit status and output. Tests that change files work in a TempDir,
 * on copies of the shipped assets where they need those.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

#include "ContentFixtures.h"
#include "content/ContentBuild.h"
#include "content/MusicNotes.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder per test, removed afterwards.
class TempDir {
 public:
  // Must be constructed inside a running test, because current_test_info() is null outside one.
  // Two instances in the same test would share one folder, and the second would wipe the first's
  // files.
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs from several build folders at once apart.
    path_ = fs::temp_directory_path() / ("lanebeat_content_" + std::to_string(::getpid()) + "_" +
                                         info->test_suite_name() + "_" + info->name());
    // Clears what an interrupted run with the same process id may have left, so each test starts
    // with an empty folder.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  [[nodiscard]] const fs::path& path() const { return path_; }
  [[nodiscard]] std::string str() const { return path_.string(); }

 private:
  fs::path path_;
};

// Binary mode keeps the bytes exact, which the truncation and unchanged-build checks rely on. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the file is complete on return.
// Existing contents are replaced.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Runs a command line; returns its exit status and what it printed (stdout and stderr together).
int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  // popen captures only standard output, hence the redirection that joins the error stream to it.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
  // pclose gives a wait status, from which an exit code can be taken only after a normal exit. A
  // child killed by a signal yields -1, so a crash cannot pass for the refusal code 1 that some
  // tests expect.
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kAssets = std::string(LANEBEAT_SOURCE_DIR) + "/assets";

}  // namespace

// Where a note released at timeStart is, on the note's own motion, when the music reaches its time.
TEST(BuildChart, NoteReachesTheTargetLineAtItsMusicTimeAtAnySpeed) {
  for (const char* speed : {"1.0", "2.6"}) {
    const std::string text = std::string(R"({"song": {"bpm": 150, "speed": )") + speed +
                             R"(, "noteDelay": 0.25, "notes": [
        {"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [[1200, 1, 0], [2400, 6, 800]]}]}})";
    std::vector<content::Problem> problems;
    const content::Song song = content::BuildChart(text, "chart.json", "test", problems);
    ASSERT_TRUE(problems.empty());
    // At speed 1.0 this is 0.25 + 2 / 1.1, about 2.068 s, and at 2.6 it is about 0.991 s. The
    // first note, 1.2 s into the music, is therefore due at about 3.268 s and 2.191 s on the chart
    // clock.
    const double musicStart = 0.25 + 2.0 / (std::stod(speed) + 0.1);  // chart clock when the music starts
    // The minus sign makes the fall speed positive, which the tolerance below needs: EXPECT_NEAR
    // cannot pass with a negative bound.
    const double fallSpeed = -content::kNoteSpeedMoveDefault * std::stod(speed);
    const double musicTimes[] = {1.2, 2.4};
    for (int i = 0; i < 2; ++i) {
      const content::SectionNotes& note = song.notes[0].sectionData[i];
      const double chartTimeDue = musicStart + musicTimes[i];
      // Notes start at y 4.5 when released and must have fallen 8 units, to -3.5, when they are
      // due.
      const double y = 4.5 - fallSpeed * (chartTimeDue - note.timeStart);
      EXPECT_NEAR(y, -3.5, 1e-3 * fallSpeed) << "speed " << speed << " note " << i;  // within 1 ms of falling
    }
    // Lane codes and holds pass through; the raw rows are kept beside the built notes.
    EXPECT_EQ(song.notes[0].sectionData[1].pos, 6);
    EXPECT_FLOAT_EQ(song.notes[0].sectionData[1].length, 800.f);
    ASSERT_EQ(song.notes[0].sectionNotes.size(), 2u);
    EXPECT_EQ(song.notes[0].sectionNotes[1], (std::vector<float>{2400.f, 6.f, 800.f}));
    EXPECT_FLOAT_EQ(song.bpm, 150.f);
    EXPECT_FLOAT_EQ(song.noteDelay, 0.25f);
  }
}

TEST(BuildChart, MalformedRowsAreReportedNotGuessed) {
  const std::string text = R"({"song": {"bpm": 120, "speed": 1.5, "notes": [
      {"lengthInSteps": 16, "mustHitSection": false, "sectionNotes": [[1000, 1.5, 0], [1200, 2], "x"]},
      {"mustHitSection": true, "sectionNotes": []}]}})";
  std::vector<content::Problem> problems;
  const content::Song song = content::BuildChart(text, "c.json", "song X", problems);
  // One problem for each fault, in source order: a lane code that is not whole, a row of two
  // values, a row that is not an array, and a section without lengthInSteps. Reading goes on after
  // each of them.
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0].record, "song X section 0 row 0");
  EXPECT_EQ(problems[0].field, "sectionNotes lane code");
  EXPECT_EQ(problems[1].record, "song X section 0 row 1");
  EXPECT_EQ(problems[3].record, "song X section 1");
  EXPECT_EQ(problems[3].field, "lengthInSteps");
  // Rows with a fault are left out of the built notes rather than repaired.
  EXPECT_TRUE(song.notes[0].sectionData.empty());
}

TEST(MusicNotes, InvertTheBuildStepsTiming) {
  const std::string text = R"({"song": {"bpm": 96, "speed": 2.2, "notes": [
      {"lengthInSteps": 16, "mustHitSection": false, "sectionNotes": [[1250, 2, 0], [1875, 5, 312.5], [2000, -3, 0]]},
      {"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [[3000, -4, 0], [3000, 3, 0]]}]}})";
  std::vector<content::Problem> problems;
  const auto notes = content::MusicNotesOf(content::BuildChart(text, "c.json", "s", problems));
  ASSERT_TRUE(problems.empty());
  struct Expect {
    int lane;
    content::NoteOwner owner;
    double seconds, hold;
  };
  // In the first section mustHitSection is false, so code 2 is the opponent's and code 5 is the
  // player's lane 1 (5 - 4). In the second it is true, and code 3 is the player's. The negative
  // codes -3 and -4 come out as automatic lane 3 and opponent lane 0. The hold is the time the
  // tail takes to pass, about 0.114 s, not the 0.3125 s written in the row.
  const Expect expected[] = {{2, content::NoteOwner::Opponent, 1.25, 0},
                             // 312.5 ms at 96 bpm is half a beat: 1 unit of tail at 4 × 2.2 units a second.
                             {1, content::NoteOwner::Player, 1.875, 1.0 / 8.8},
                             {3, content::NoteOwner::Automatic, 2.0, 0},
                             {0, content::NoteOwner::Opponent, 3.0, 0},
                             {3, content::NoteOwner::Player, 3.0, 0}};
  ASSERT_EQ(notes.size(), std::size(expected));
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].lane, expected[i].lane) << i;
    EXPECT_EQ(notes[i].owner, expected[i].owner) << i;
    EXPECT_NEAR(notes[i].musicSeconds, expected[i].seconds, 1e-4) << i;
    EXPECT_NEAR(notes[i].holdSeconds, expected[i].hold, 1e-6) << i;
  }
}

TEST(BuiltCatalogue, WritesAndLoadsBackEveryField) {
  TempDir dir;
  const content::Catalogue original = content_test::SmallCatalogue();
  ASSERT_EQ(content::WriteCatalogue(original, dir.str()), "");
  const content::LoadResult loaded = content::LoadCatalogue(dir.str());
  ASSERT_TRUE(loaded.ok()) << loaded.problems[0].ToString();
  const content::Catalogue& c = loaded.catalogue;
  ASSERT_EQ(c.Songs.size(), 4u);
  ASSERT_EQ(c.Weeks.size(), 2u);
  ASSERT_EQ(c.Characters.size(), 2u);
  // The literals from here on repeat values of the SmallCatalogue fixture, so a change there has
  // to be carried over.
  EXPECT_EQ(c.Characters[1].AnimData, "anim1");
  EXPECT_EQ(c.Characters[0].SkeletonData, "skel0");
  EXPECT_EQ(c.Songs[2].Name, "Song 2");
  EXPECT_EQ(c.Songs[2].Price, 200);
  EXPECT_EQ(c.Songs[2].HotIndex, 1);
  EXPECT_TRUE(c.Songs[2].EnemyShakeCamera);
  EXPECT_EQ(c.Songs[3].Enemy, KEZ_Character(1));
  EXPECT_EQ(c.Songs[3].Datas[2].Reward, 30);
  EXPECT_EQ(c.Songs[3].Datas[2].Diff, Difficult::HARD);
  EXPECT_EQ(c.Songs[3].Datas[2].DataFile, "charts/song3-2.json");
  const content::Song& a = original.Songs[1].Datas[1].SongData.song;
  const content::Song& b = c.Songs[1].Datas[1].SongData.song;
  // The sizes are asserted before the loops, because a shorter loaded list would otherwise be
  // indexed past its end.
  ASSERT_EQ(b.notes.size(), a.notes.size());
  EXPECT_EQ(b.speed, a.speed);
  EXPECT_EQ(b.bpm, a.bpm);
  for (std::size_t s = 0; s < a.notes.size(); ++s) {
    EXPECT_EQ(b.notes[s].mustHitSection, a.notes[s].mustHitSection);
    // The raw source rows are written but not held once loaded: the game never plays them.
    EXPECT_FALSE(a.notes[s].sectionNotes.empty());
    EXPECT_TRUE(b.notes[s].sectionNotes.empty());
    ASSERT_EQ(b.notes[s].sectionData.size(), a.notes[s].sectionData.size());
    for (std::size_t n = 0; n < a.notes[s].sectionData.size(); ++n) {
      // Compared with EXPECT_EQ and no tolerance: storing and loading must not alter a note's
      // timing at all.
      EXPECT_EQ(b.notes[s].sectionData[n].timeStart, a.notes[s].sectionData[n].timeStart);
      EXPECT_EQ(b.notes[s].sectionData[n].pos, a.notes[s].sectionData[n].pos);
      EXPECT_EQ(b.notes[s].sectionData[n].length, a.notes[s].sectionData[n].length);
    }
  }
  EXPECT_EQ(c.Weeks[1].ListSongs, original.Weeks[1].ListSongs);
}

TEST(BuiltCatalogue, DamagedOrMissingFilesAreProblemsNotCrashes) {
  TempDir dir;
  {
    // A missing folder comes back as a single problem in the result, not as an exception.
    const content::LoadResult missing = content::LoadCatalogue((dir.path() / "nowhere").string());
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_NE(missing.problems[0].message.find("cannot be opened"), std::string::npos);
  }
  ASSERT_EQ(content::WriteCatalogue(content_test::SmallCatalogue(), dir.str()), "");
  const fs::path file = dir.path() / content::kBuiltCatalogueFile;
  const std::string whole = ReadFile(file);
  // The cuts run from the first few bytes to all but the last one, so the loss of even a single
  // byte must be noticed.
  for (std::size_t cut : {std::size_t(3), std::size_t(20), whole.size() / 2, whole.size() - 1}) {
    WriteFile(file, whole.substr(0, cut));
    const content::LoadResult damaged = content::LoadCatalogue(dir.str());
    ASSERT_FALSE(damaged.ok()) << "cut at " << cut;
    EXPECT_EQ(damaged.problems[0].file, file.string());
  }
  // One byte too many must be refused as well, so the loader has to check that it ends exactly at
  // the end of the file.
  WriteFile(file, whole + "x");
  EXPECT_FALSE(content::LoadCatalogue(dir.str()).ok());
}

TEST(BuiltCatalogue, LoadRunsTheContentChecks) {
  TempDir dir;
  content::Catalogue c = content_test::SmallCatalogue();
  // The fixture has two characters, so value 9 refers to none of them. Writing still succeeds; the
  // check happens on loading.
  c.Songs[1].Enemy = KEZ_Character(9);
  ASSERT_EQ(content::WriteCatalogue(c, dir.str()), "");
  const content::LoadResult loaded = content::LoadCatalogue(dir.str());
  ASSERT_EQ(loaded.problems.size(), 1u);
  EXPECT_EQ(loaded.problems[0].field, "Enemy");
  EXPECT_EQ(loaded.catalogue.Songs.size(), 4u);  // the records are kept all the same
}

// The two calls give different answers in one process, so the variable has to be read on each call
// and not remembered. Unsetting it also returns later tests to the compiled-in folder.
TEST(BuiltCatalogue, EnvironmentChoosesTheContentFolder) {
  ::setenv("LANEBEAT_CONTENT_DIR", "/some/where", 1);
  EXPECT_EQ(content::DefaultContentDir(), "/some/where");
  ::unsetenv("LANEBEAT_CONTENT_DIR");
  EXPECT_EQ(content::DefaultContentDir(), LANEBEAT_BUILT_CONTENT_DIR);
}

TEST(ContentCommand, ValidatePassesOnTheShippedContent) {
  std::string out;
  ASSERT_EQ(RunCommand(std::string(LANEBEAT_EXE) + " content validate " + kAssets, out), 0) << out;
  // These counts describe the shipped assets and must be updated whenever content is added or
  // removed. The chart count is three per song: 54 * 3 = 162.
  EXPECT_EQ(out, "54 songs, 17 weeks, 31 characters, 162 charts\n");
}

TEST(ContentCommand, RepeatedSongValueFailsNamingSongAndField) {
  TempDir dir;
  // With default options fs::copy takes the files directly inside the folder and no subfolders.
  // The edits below then touch only the copy.
  fs::copy(kAssets + "/catalogue", dir.path() / "catalogue");
  fs::copy(kAssets + "/charts", dir.path() / "charts");
  const fs::path songs = dir.path() / "catalogue/songs.json";
  std::string text = ReadFile(songs);
  // Matching the opening brace and the ID key limits the edit to the song's own record, leaving
  // other mentions of the name alone.
  const std::string from = "{\"ID\": \"SugarStatic\"";
  // Without a match, replace would be given npos and throw, so a renamed song in the assets stops
  // the test here with a clear failure.
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "{\"ID\": \"LanternRun\"");
  WriteFile(songs, text);

  std::string out;
  EXPECT_EQ(RunCommand(std::string(LANEBEAT_EXE) + " content validate " + dir.str(), out), 1);
  EXPECT_TRUE(std::regex_search(out, std::regex("catalogue/songs\\.json: song 2 \\(LanternRun\\): ID: is also used")))
      << out;

  // The build step refuses the same folder and leaves an earlier build alone.
  const fs::path outDir = dir.path() / "built";
  // Puts a valid build in place first, so that there is something a refused build could have
  // damaged.
  ASSERT_EQ(content::WriteCatalogue(content_test::SmallCatalogue(), outDir.string()), "");
  const std::string before = ReadFile(outDir / content::kBuiltCatalogueFile);
  EXPECT_EQ(RunCommand(std::string(LANEBEAT_EXE) + " content build " + dir.str() + " " + outDir.string(), out), 1);
  EXPECT_EQ(ReadFile(outDir / content::kBuiltCatalogueFile), before);
}

TEST(ContentCommand, BrokenSourceFilesNameTheFile) {
  TempDir dir;
  fs::copy(kAssets + "/catalogue", dir.path() / "catalogue");
  fs::copy(kAssets + "/charts", dir.path() / "charts");
  // The JSON stops in the middle of an object, so this chart exists but cannot be parsed, while
  // the next one is missing altogether.
  WriteFile(dir.path() / "charts/lanternRun-hard.json", "{\"song\": {\"bpm\": 120,");
  fs::remove(dir.path() / "charts/tutorial-easy.json");
  const content::LoadResult result = content::ReadSourceContent(dir.str());
  std::vector<std::string> lines;
  for (const content::Problem& p : result.problems) lines.push_back(p.ToString());
  // Exactly two problems: reading continues past the first broken chart, and neither fault sets
  // off follow-up complaints. They come in song order, song 0 before song 2.
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  // A chart that cannot be read is reported against the song entry that refers to it, while one
  // that cannot be parsed, as checked below, is reported under its own path.
  EXPECT_NE(lines[0].find("song 0 (Tutorial) Datas 0: DataFile: chart file charts/tutorial-easy.json cannot be read"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("charts/lanternRun-hard.json: song 2 (LanternRun) HARD"), std::string::npos) << lines[1];
}
