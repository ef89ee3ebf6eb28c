#pragma once
// 32-bit sums and products that stop at the ends of the type instead of overflowing. Money, lives, scores and
// ids near the top of their range go through these: an overflow would be undefined behaviour and, in a saved
// record, a negative amount.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

// a + b, held within [INT32_MIN, INT32_MAX]. `b` may be any 64-bit amount.
[[nodiscard]] constexpr int32_t AddSaturated(int32_t a, int64_t b) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  // Past twice the range the result is an end whatever `a` is; clamping first keeps the 64-bit sum exact.
  const int64_t step = std::clamp<int64_t>(b, 2 * kLow, 2 * kHigh);
  return int32_t(std::clamp<int64_t>(int64_t(a) + step, kLow, kHigh));
}

// a × b, held within [INT32_MIN, INT32_MAX].
[[nodiscard]] constexpr int32_t MultiplySaturated(int32_t a, int32_t b) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  return int32_t(std::clamp<int64_t>(int64_t(a) * int64_t(b), kLow, kHigh));
}

}  // namespace engine
