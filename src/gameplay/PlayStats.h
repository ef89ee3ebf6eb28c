#pragma once
// PlayStats: the running tally of a game that the player sees while playing and on the results: hits in a
// row, the longest run, the counts by rating, the accuracy and the timing error of every hit. It changes no
// rule: the score, hearts and grades are kept by the play screen as before.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class PlayStats {
 public:
  enum class Rating { Perfect, Good, Miss };

  // The results histogram: bins of kHistogramBinMs from -kHistogramRangeMs to +kHistogramRangeMs; errors
  // beyond the range fall into the end bins.
  static constexpr int kHistogramBins = 10;
  static constexpr float kHistogramRangeMs = 250.0f;
  static constexpr float kHistogramBinMs = 2 * kHistogramRangeMs / kHistogramBins;

  // Back to the start of a game; the room for timing errors stays.
  void Reset();
  // Room for `hits` more timing errors, so a game's hits add them without growing the list.
  void ExpectHits(int32_t hits);
  // A judged player note (a hit tap or hold head, or a miss); hold ticks are not judgements.
  void Add(Rating rating);
  // The signed timing error of a hit, ms: negative early, positive late.
  void AddTimingError(float errorMs);

  [[nodiscard]] int32_t combo() const { return combo_; }
  [[nodiscard]] int32_t maxCombo() const { return maxCombo_; }
  [[nodiscard]] int32_t perfect() const { return perfect_; }
  [[nodiscard]] int32_t good() const { return good_; }
  [[nodiscard]] int32_t miss() const { return miss_; }
  [[nodiscard]] int32_t judged() const { return perfect_ + good_ + miss_; }
  // Percent, 0 to 100, PERFECT and GOOD weighted as the score weights them (500 and 250 of 500); 100 before
  // the first judgement.
  [[nodiscard]] float Accuracy() const;
  [[nodiscard]] const std::vector<float>& timingErrorsMs() const { return errorsMs_; }
  // Mean and standard deviation of the timing errors, ms; 0 with no hit.
  [[nodiscard]] float MeanErrorMs() const;
  [[nodiscard]] float SpreadErrorMs() const;
  [[nodiscard]] std::array<int32_t, kHistogramBins> Histogram() const;

  // "98.75%": the accuracy as the play field and the results show it (two decimals, never rounded up to 100).
  [[nodiscard]] static std::string AccuracyText(float percent);
  // The accuracy as the saved record keeps it: hundredths of a percent, 0 to 10000, rounded down.
  [[nodiscard]] static int32_t AccuracyHundredths(float percent);

 private:
  int32_t combo_ = 0;
  int32_t maxCombo_ = 0;
  int32_t perfect_ = 0;
  int32_t good_ = 0;
  int32_t miss_ = 0;
  std::vector<float> errorsMs_;
};
