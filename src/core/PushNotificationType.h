#pragma once
// The kinds of local reminder the game schedules. Values are stored in the saved record by name.

#include <cstdint>
#include <optional>
#include <string_view>

enum class PushNotificationType : int32_t { NONE = 0, LUCKY_WHEEL = 1, REMIND_COMEBACK = 2, TOTAL = 3 };

[[nodiscard]] constexpr std::string_view ToString(PushNotificationType type) {
  switch (type) {
    case PushNotificationType::NONE: return "NONE";
    case PushNotificationType::LUCKY_WHEEL: return "LUCKY_WHEEL";
    case PushNotificationType::REMIND_COMEBACK: return "REMIND_COMEBACK";
    case PushNotificationType::TOTAL: return "TOTAL";
  }
  return "NONE";
}

[[nodiscard]] constexpr std::optional<PushNotificationType> PushNotificationTypeFromName(std::string_view name) {
  for (int32_t v = 0; v <= int32_t(PushNotificationType::TOTAL); ++v) {
    if (ToString(PushNotificationType(v)) == name) return PushNotificationType(v);
  }
  return std::nullopt;
}
