// Combo, accuracy and the timing summary of a game.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "gameplay/PlayStats.h"

namespace {

using R = PlayStats::Rating;

// Plays a game written as one letter per note. Any letter other than P or G counts as a miss.
PlayStats Played(const std::string& sequence) {
  PlayStats s;
  for (char c : sequence) s.Add(c == 'P' ? R::Perfect : c == 'G' ? R::Good : R::Miss);
  return s;
}

}  // namespace

TEST(PlayStats, ComboCountsHitsInARowAMissResetsItAndTheLongestRunIsKept) {
  struct Case {
    const char* hits;  // P perfect, G good, M miss
    int combo, maxCombo, perfect, good, miss;
    const char* accuracy;
  };
  // A game without notes has full accuracy. GOOD keeps a combo going but is worth half, so
  // "MPPPPPGM" has a longest run of 6 and (5 * 500 + 250) / (8 * 500) = 68.75%.
  const Case cases[] = {
      {"", 0, 0, 0, 0, 0, "100.00%"},
      {"PPPP", 4, 4, 4, 0, 0, "100.00%"},
      {"GGGG", 4, 4, 0, 4, 0, "50.00%"},
      {"MMM", 0, 0, 0, 0, 3, "0.00%"},
      {"PPPMPP", 2, 3, 5, 0, 1, "83.33%"},
      {"PGPGM", 0, 4, 2, 2, 1, "60.00%"},
      {"MPPPPPGM", 0, 6, 5, 1, 2, "68.75%"},
      {"PPMPPPPM", 0, 4, 6, 0, 2, "75.00%"},
      {"GMGMGMG", 1, 1, 0, 4, 3, "28.57%"},
      // Two-thirds rounds down, never up.
      {"PPM", 0, 2, 2, 0, 1, "66.66%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("hits ") + c.hits);
    const PlayStats s = Played(c.hits);
    EXPECT_EQ(s.combo(), c.combo);
    EXPECT_EQ(s.maxCombo(), c.maxCombo);
    EXPECT_EQ(s.perfect(), c.perfect);
    EXPECT_EQ(s.good(), c.good);
    EXPECT_EQ(s.miss(), c.miss);
    EXPECT_EQ(PlayStats::AccuracyText(s.Accuracy()), c.accuracy);
  }
}

TEST(PlayStats, AccuracyWeighsRatingsAsTheScoreDoes) {
  // 500 for PERFECT, 250 for GOOD, nothing for a miss, over 500 a note.
  const PlayStats s = Played("PPPGGM");
  EXPECT_FLOAT_EQ(s.Accuracy(), 100.0f * (3 * 500 + 2 * 250) / (6 * 500));
  // The exact share is 2000 / 3000, or 66.666...%; the hundredths are cut off, not rounded to
  // 6667.
  EXPECT_EQ(PlayStats::AccuracyHundredths(s.Accuracy()), 6666);
  EXPECT_EQ(PlayStats::AccuracyHundredths(100.0f), 10000);
  EXPECT_EQ(PlayStats::AccuracyHundredths(0.0f), 0);
}

TEST(PlayStats, TimingErrorsGiveMeanSpreadAndAHistogramEarlyToLate) {
  PlayStats s;
  for (float e : {-120.0f, -40.0f, -40.0f, 10.0f, 60.0f, 300.0f, -900.0f}) s.AddTimingError(e);
  s.AddTimingError(std::numeric_limits<float>::quiet_NaN());
  ASSERT_EQ(s.timingErrorsMs().size(), 7u) << "a value that is no number is not kept";
  // The mean uses the errors as they came, -730 / 7 or about -104.3 ms; only the histogram pulls
  // far values in.
  EXPECT_NEAR(s.MeanErrorMs(), (-120 - 40 - 40 + 10 + 60 + 300 - 900) / 7.0f, 1e-3);
  // Bins of 50 ms from -250 to +250; the far ones fall into the end bins.
  const auto bins = s.Histogram();
  // -120 falls into bin 2, both -40 into bin 4, 10 into bin 5 and 60 into bin 6, while -900 and
  // 300 land in bins 0 and 9.
  const std::array<int32_t, 10> expected{1, 0, 1, 0, 2, 1, 1, 0, 0, 1};
  EXPECT_EQ(bins, expected);
  PlayStats one;
  one.AddTimingError(12);
  // A single error has no spread, and no errors at all give a mean of 0 instead of a division by
  // zero.
  EXPECT_EQ(one.SpreadErrorMs(), 0);
  EXPECT_EQ(PlayStats().MeanErrorMs(), 0);
}
