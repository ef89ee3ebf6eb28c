// The game started on content whose charts break the limits (a million notes; a section of a million steps)
// names them and plays on, instead of running out of memory when the song starts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/ContentLoad.h"

namespace fs = std::filesystem;

// Writes the shipped catalogue to a temporary folder with two HARD charts pushed past the limits,
// then runs the real program on it, once for each of those songs. The exit status shows that the
// game got through its run, and the captured output shows that the broken charts were named.
TEST(ContentLimitsRun, ChartsBeyondTheLimitsAreNamedAndTheGameGoesOn) {
  const fs::path dir = fs::temp_directory_path() / ("lanebeat-limits-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  content::LoadResult shipped = content::LoadCatalogue(content::DefaultContentDir());
  ASSERT_TRUE(shipped.ok());
  content::Song& huge = shipped.catalogue.Songs.at(1).Datas.at(2).SongData.song;
  content::Notes section;
  section.mustHitSection = true;
  // Notes lie 1 ms apart from 3 s to about 1003 s, cycling through lanes 0 to 3, so the count is
  // what stands out.
  for (int i = 0; i < 1000000; ++i) section.sectionData.push_back({3.0f + 0.001f * float(i), i % 4, 0.f});
  huge.notes = {section};
  // Here the notes stay as shipped and just the step count of the first section changes.
  shipped.catalogue.Songs.at(2).Datas.at(2).SongData.song.notes.at(0).lengthInSteps = 1000000;
  ASSERT_EQ(content::WriteCatalogue(shipped.catalogue, (dir / "content").string()), "");

  // Both charts must be named in both runs, whichever song is played. Each run overwrites out.txt.
  for (const char* song : {"1", "2"}) {
    SCOPED_TRACE(std::string("song ") + song);
    const std::string command = "LANEBEAT_CONTENT_DIR=" + (dir / "content").string() + " " + LANEBEAT_EXE +
                                " --headless --data-dir " + (dir / "data").string() + " --mode free --song " + song +
                                " --diff hard --autoplay --seconds 8 > " + (dir / "out.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dir / "out.txt");
    const std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(out.find("song 1 (CopperSkies) HARD"), std::string::npos) << out.substr(0, 2000);
    EXPECT_NE(out.find("the chart has 1000000 notes"), std::string::npos) << out.substr(0, 2000);
    EXPECT_NE(out.find("song 2 (LanternRun) HARD section 0: lengthInSteps"), std::string::npos) << out.substr(0, 2000);
    // A million notes at one line each would pass this bound many times over.
    EXPECT_LT(out.size(), 100000u) << "a line per note";
  }
  if (!std::getenv("LANEBEAT_KEEP_TEST_FILES")) fs::remove_all(dir);
}
