// Source content the build step cannot use is a problem named by file, record and field, never a crash or
// undefined behaviour.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ContentBuild.h"
#include "content/ContentLoad.h"

// Feeds broken source content to the content build and checks that each fault comes back as a
// problem with its file, record, field or message. Chart faults are spliced into a small chart
// text that goes through BuildChart, which adds to a caller's list and still returns a song.
// Catalogue faults are written into a temporary copy of the source folder that ReadSourceContent
// reads whole. Values that survive chart reading but cannot be used are caught by CheckCatalogue,
// so one test chains both steps.
TEST(ChartSource, LaneCodeBeyondTheStorableRangeIsAProblemOfItsRow) {
  // The last two codes are the nearest whole numbers outside a signed 32-bit int, whose range is
  // -2147483648 to 2147483647; the 1e30 pair is far outside it.
  for (const char* code : {"1e30", "-1e30", "2147483648", "-2147483649"}) {
    SCOPED_TRACE(code);
    // Rows count from 0: the good row at 1000 is row 0 and the spliced one at 2000 is row 1, which
    // is the row the record must name.
    const std::string text = std::string(R"({"song": {"bpm": 120, "speed": 1, "notes": [{"lengthInSteps": 16,
        "mustHitSection": true, "sectionNotes": [[1000, 1, 0], [2000, )") + code + R"(, 0]]}]}})";
    std::vector<content::Problem> problems;
    const content::Song song = content::BuildChart(text, "charts/x.json", "song 1 (Test) HARD", problems);
    // ASSERT rather than EXPECT, because the lines below index problems[0].
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "charts/x.json");
    EXPECT_EQ(problems[0].record, "song 1 (Test) HARD section 0 row 1");
    EXPECT_EQ(problems[0].field, "sectionNotes lane code");
    ASSERT_EQ(song.notes.size(), 1u);
    EXPECT_EQ(song.notes[0].sectionData.size(), 1u) << "the good row is kept";
  }
}

// A name of 5004 characters is longer than common file systems accept, so asking about the file
// can give an error instead of a plain no. The reader must turn that into the same "does not
// exist" problem as for an absent file.
TEST(CatalogueSource, MusicNameTheSystemRefusesIsAProblemNotACrash) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side out of each other's folder; the
  // remove_all clears what an earlier process with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("lanebeat-source-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "catalogue");
  const fs::path assets = LANEBEAT_SOURCE_DIR "/assets";
  // The charts are only read, so a link is enough. remove_all deletes the link itself and does not
  // follow it into the assets.
  fs::create_directory_symlink(assets / "charts", dir / "charts");
  fs::copy_file(assets / content::kWeeksFile, dir / content::kWeeksFile);
  fs::copy_file(assets / content::kCharactersFile, dir / content::kCharactersFile);
  auto songs = nlohmann::json::parse(std::ifstream(assets / content::kSongsFile));
  songs["songs"][0]["Music"] = std::string(5000, 'a') + ".ogg";
  // The unnamed stream closes at the end of this statement, so the whole text is on disk before
  // ReadSourceContent opens it.
  std::ofstream(dir / content::kSongsFile) << songs.dump();

  const content::LoadResult result = content::ReadSourceContent(dir.string());
  ASSERT_EQ(result.problems.size(), 1u) << result.problems[0].ToString();
  EXPECT_EQ(result.problems[0].file, content::kSongsFile);
  EXPECT_EQ(result.problems[0].field, "Music");
  EXPECT_NE(result.problems[0].message.find("does not exist"), std::string::npos) << result.problems[0].message;
  fs::remove_all(dir);
}

// Numbers JSON cannot hold (NaN, 1e999) and times too large for the chart clock are named with where they are.
TEST(ChartSource, NumbersThatAreNotFiniteAreNamedWithTheirPlace) {
  // The first three values fail in the JSON parser, so the record is the label given to
  // BuildChart, with no field and a line and column in the message. 1e300 fits a double and passes
  // the parser; it is reported later as inf by the check, which builds its own record name from
  // the catalogue, hence song 0 (Tutorial).
  struct Case {
    const char* time;
    const char* record;
    const char* field;
    const char* message;
  } cases[] = {
      {"NaN", "song 1 (Test) HARD", "", "line 2, column"},
      {"1e999", "song 1 (Test) HARD", "", "line 2, column"},
      {"-Infinity", "song 1 (Test) HARD", "", "line 2, column"},
      {"1e300", "song 0 (Tutorial) HARD section 0 row 1", "sectionNotes time", "is inf, not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const std::string text = std::string(R"({"song": {"bpm": 120, "speed": 1, "notes": [{"lengthInSteps": 16,
        "mustHitSection": true, "sectionNotes": [[1000, 1, 0], [)") + c.time + R"(, 2, 0]]}]}})";
    std::vector<content::Problem> problems = {};
    const content::Song song = content::BuildChart(text, "charts/x.json", "song 1 (Test) HARD", problems);
    content::Catalogue catalogue;
    catalogue.Characters.emplace_back();
    SongConfig& record = catalogue.Songs.emplace_back();
    // The same song fills all three difficulties, so a bad time can be reported once for each; the
    // expected record picks the HARD one.
    for (Difficult d : {Difficult::EASY, Difficult::NORMAL, Difficult::HARD}) {
      record.Datas.emplace_back().Diff = d;
      record.Datas.back().DataFile = "charts/x.json";
      record.Datas.back().SongData.song = song;
    }
    // The check, as the build runs it on what the chart reader kept.
    for (const content::Problem& p : content::CheckCatalogue(catalogue, content::CheckFiles{"c", "s", "w", true}))
      problems.push_back(p);
    // The nearly empty catalogue can bring problems of its own, so the test looks for one full
    // match instead of counting, and prints the whole list if there is none.
    bool found = false;
    std::string all;
    for (const content::Problem& p : problems) {
      all += "  " + p.ToString() + "\n";
      found |= p.file == "charts/x.json" && p.record == c.record && p.field == c.field &&
               p.message.find(c.message) != std::string::npos;
    }
    EXPECT_TRUE(found) << all;
  }
}

namespace {

namespace fs = std::filesystem;

// A source folder with the shipped catalogue and charts, songs.json changed by `edit`.
struct SourceFolder {
  // The path depends on the process id alone, so two of these alive at once in one process would
  // share, and wipe, one folder.
  fs::path dir = fs::temp_directory_path() / ("lanebeat-source-limits-" + std::to_string(::getpid()));
  explicit SourceFolder(const std::function<void(nlohmann::json&)>& edit) {
    fs::remove_all(dir);
    fs::create_directories(dir / "catalogue");
    const fs::path assets = LANEBEAT_SOURCE_DIR "/assets";
    fs::create_directory_symlink(assets / "charts", dir / "charts");
    fs::copy_file(assets / content::kWeeksFile, dir / content::kWeeksFile);
    fs::copy_file(assets / content::kCharactersFile, dir / content::kCharactersFile);
    auto songs = nlohmann::json::parse(std::ifstream(assets / content::kSongsFile));
    edit(songs);
    std::ofstream(dir / content::kSongsFile) << songs.dump();
  }
  // Runs also when a failed ASSERT leaves the test early, so the folder does not stay behind.
  ~SourceFolder() { fs::remove_all(dir); }
};

}  // namespace

TEST(CatalogueSource, ANumberBeyondRangeInACatalogueFileIsAProblemNotACrash) {
  SourceFolder folder([](nlohmann::json&) {});
  std::ofstream(folder.dir / content::kWeeksFile) << "{\"weeks\": [\n  {\"ID\": 1e999}]}";
  const content::LoadResult result = content::ReadSourceContent(folder.dir.string());
  ASSERT_FALSE(result.problems.empty());
  EXPECT_EQ(result.problems[0].file, content::kWeeksFile);
  EXPECT_NE(result.problems[0].message.find("line 2, column"), std::string::npos) << result.problems[0].message;
}

// A 1 kB WAV whose header claims 4 GB of samples would have the game set aside 4 GB for it.
TEST(CatalogueSource, MusicWhoseHeaderClaimsMoreThanTheFileHoldsIsAProblem) {
  SourceFolder folder([](nlohmann::json& songs) { songs["songs"][1]["Music"] = "liar.wav"; });
  std::string wav = "RIFF\xff\xff\xff\xff" "WAVEfmt ";
  // WAV numbers are little-endian: the lowest byte goes first, whatever the byte order of the
  // machine.
  auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xff); };
  auto le16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav += char((v >> (8 * i)) & 0xff); };
  // A plain 16-byte format block: PCM, 2 channels, 44100 Hz, 176400 bytes a second, 4 bytes a
  // frame, 16 bits a sample. With a valid format, the data size is left as the thing to report.
  le32(16), le16(1), le16(2), le32(44100), le32(44100 * 4), le16(4), le16(16);
  wav += "data";
  // 0xfffffff0 is the 4294967280 of the expected message, while only 1000 bytes follow.
  le32(0xfffffff0u);
  wav += std::string(1000, '\0');
  std::ofstream(folder.dir / "liar.wav", std::ios::binary) << wav;
  const content::LoadResult result = content::ReadSourceContent(folder.dir.string());
  ASSERT_EQ(result.problems.size(), 1u) << result.problems[0].ToString();
  EXPECT_EQ(result.problems[0].field, "Music");
  EXPECT_NE(result.problems[0].message.find("claims 4294967280 bytes of samples but the file holds 1000"),
            std::string::npos)
      << result.problems[0].message;
}
