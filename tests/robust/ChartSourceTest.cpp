// Source chart rows whose numbers cannot be stored are problems of their row, not undefined behaviour.

#include <gtest/gtest.h>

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
