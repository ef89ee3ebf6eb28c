// Source content the build step cannot use is a problem named by file, record and field, never a crash or
// undefined behaviour.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ContentBuild.h"

TEST(ChartSource, LaneCodeBeyondTheStorableRangeIsAProblemOfItsRow) {
  for (const char* code : {"1e30", "-1e30", "2147483648", "-2147483649"}) {
    SCOPED_TRACE(code);
    const std::string text = std::string(R"({"song": {"bpm": 120, "speed": 1, "notes": [{"lengthInSteps": 16,
        "mustHitSection": true, "sectionNotes": [[1000, 1, 0], [2000, )") + code + R"(, 0]]}]}})";
    std::vector<content::Problem> problems;
    const content::Song song = content::BuildChart(text, "charts/x.json", "song 1 (Test) HARD", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "charts/x.json");
    EXPECT_EQ(problems[0].record, "song 1 (Test) HARD section 0 row 1");
    EXPECT_EQ(problems[0].field, "sectionNotes lane code");
    ASSERT_EQ(song.notes.size(), 1u);
    EXPECT_EQ(song.notes[0].sectionData.size(), 1u) << "the good row is kept";
  }
}

TEST(CatalogueSource, MusicNameTheSystemRefusesIsAProblemNotACrash) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("lanebeat-source-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "catalogue");
  const fs::path assets = LANEBEAT_SOURCE_DIR "/assets";
  fs::create_directory_symlink(assets / "charts", dir / "charts");
  fs::copy_file(assets / content::kWeeksFile, dir / content::kWeeksFile);
  fs::copy_file(assets / content::kCharactersFile, dir / content::kCharactersFile);
  auto songs = nlohmann::json::parse(std::ifstream(assets / content::kSongsFile));
  songs["songs"][0]["Music"] = std::string(5000, 'a') + ".ogg";
  std::ofstream(dir / content::kSongsFile) << songs.dump();

  const content::LoadResult result = content::ReadSourceContent(dir.string());
  ASSERT_EQ(result.problems.size(), 1u) << result.problems[0].ToString();
  EXPECT_EQ(result.problems[0].file, content::kSongsFile);
  EXPECT_EQ(result.problems[0].field, "Music");
  EXPECT_NE(result.problems[0].message.find("does not exist"), std::string::npos) << result.problems[0].message;
  fs::remove_all(dir);
}
