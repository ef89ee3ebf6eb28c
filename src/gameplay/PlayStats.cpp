/*
 * Counts judgements and collects timing errors, then derives the accuracy, error statistics and
 * display text from them on demand. Ratings and timing errors arrive through separate calls and
 * are not matched up.
 */
#include "gameplay/PlayStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void PlayStats::Reset() {
  // Moved out and back around the reset, so the list keeps its allocated capacity.
  std::vector<float> room = std::move(errorsMs_);
  room.clear();
  *this = PlayStats();
  errorsMs_ = std::move(room);
}

void PlayStats::ExpectHits(int32_t hits) { errorsMs_.reserve(errorsMs_.size() + size_t(std::max(hits, 0))); }

void PlayStats::Add(Rating rating) {
  switch (rating) {
    case Rating::Perfect: ++perfect_; break;
    case Rating::Good: ++good_; break;
    case Rating::Miss: ++miss_; break;
  }
  combo_ = rating == Rating::Miss ? 0 : combo_ + 1;
  maxCombo_ = std::max(maxCombo_, combo_);
}

void PlayStats::AddTimingError(float errorMs) {
  // A single NaN or infinity would spoil the mean and the spread.
  if (std::isfinite(errorMs)) errorsMs_.push_back(errorMs);
}

float PlayStats::Accuracy() const {
  const int32_t n = judged();
  if (n == 0) return 100.0f;
  // In whole points so that an all-PERFECT game reads exactly 100.
  const double points = 2.0 * perfect_ + 1.0 * good_;
  // Three perfect, one good and no miss give 7 points of 8, so 87.5; a miss adds only to the
  // divisor.
  return float(100.0 * points / (2.0 * n));
}

float PlayStats::MeanErrorMs() const {
  if (errorsMs_.empty()) return 0;
  double sum = 0;
  for (float e : errorsMs_) sum += e;
  return float(sum / double(errorsMs_.size()));
}

float PlayStats::SpreadErrorMs() const {
  if (errorsMs_.size() < 2) return 0;
  const double mean = MeanErrorMs();
  double sq = 0;
  for (float e : errorsMs_) sq += (e - mean) * (e - mean);
  return float(std::sqrt(sq / double(errorsMs_.size())));
}

std::array<int32_t, PlayStats::kHistogramBins> PlayStats::Histogram() const {
  std::array<int32_t, kHistogramBins> bins{};
  for (float e : errorsMs_) {
    // Bins are 50 ms wide: -20 gives 230 / 50 = 4.6, so bin 4, while 250 gives 10 and is clamped
    // to 9.
    const int bin = int(std::floor((e + kHistogramRangeMs) / kHistogramBinMs));
    ++bins[size_t(std::clamp(bin, 0, kHistogramBins - 1))];
  }
  return bins;
}

int32_t PlayStats::AccuracyHundredths(float percent) {
  // Written as a negation so that NaN also gives 0.
  if (!(percent > 0)) return 0;
  // The small allowance keeps 98.75 (stored as 98.7499..) from reading 98.74.
  return std::clamp(int32_t(std::floor(double(percent) * 100.0 + 1e-3)), 0, 10000);
}

std::string PlayStats::AccuracyText(float percent) {
  const int32_t h = AccuracyHundredths(percent);
  char text[16];
  // The padding keeps 9805 as 98.05%.
  std::snprintf(text, sizeof text, "%d.%02d%%", int(h / 100), int(h % 100));
  return text;
}
