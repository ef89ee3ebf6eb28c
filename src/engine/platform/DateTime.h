#pragma once
// Local date-times as the game stores them: milliseconds on the device's local calendar, written as ISO 8601.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

// 0001-01-01T00:00:00, the value of a date-time nobody has set.
[[nodiscard]] DateTime MinDateTime();
[[nodiscard]] inline DateTime AddSeconds(DateTime t, double seconds) {
  return t + std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0));
}
[[nodiscard]] inline double SecondsBetween(DateTime from, DateTime to) {
  return std::chrono::duration<double>(to - from).count();
}

// "2026-12-22T23:05:12" (".123" added when there are milliseconds).
[[nodiscard]] std::string ToIso8601(DateTime t);
// Accepts "YYYY-MM-DDThh:mm:ss" with optional fraction and an optional "Z" or "+hh:mm" suffix (ignored: the
// game keeps local times). nullopt for anything else.
[[nodiscard]] std::optional<DateTime> ParseIso8601(std::string_view text);

}  // namespace engine
