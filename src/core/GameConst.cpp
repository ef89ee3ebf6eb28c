/*
 * Turns enumeration values into their text names, by a switch or by a table indexed with the
 * value; a number outside the enumeration gives an empty text.
 */
#include "core/GameConst.h"

std::string_view ToString(MODE_PLAY value) {
  switch (value) {
    case MODE_PLAY::FREE_PLAY: return "FREE_PLAY";
    case MODE_PLAY::STORY_MODE: return "STORY_MODE";
    case MODE_PLAY::ENDLESS_MODE: return "ENDLESS_MODE";
  }
  return "";
}

std::string_view ToString(UI_PANEL value) {
  // The position in the table is the enumeration value, so the order must follow UI_PANEL:
  // PopupPause is 7 and stands eighth. A new panel needs its name at the matching place.
  static constexpr std::string_view names[] = {
      "NONE", "MainScreen", "StoryModeScreen", "FreePlayScreen", "PlayScreen", "LoseScreen", "WinScreen",
      "PopupPause", "PopupStart", "PopupNoAds", "PopupLuckyWheel", "PopupLuckyWheelReward", "PopupBuyLife",
      "PopupDailyReward", "PopupSetting", "PopupRate", "PopupWarning", "PopupNoInternet", "PopupAdsWarning",
      "PopupQuit"};
  auto i = static_cast<int32_t>(value);
  return (i >= 0 && i < int32_t(std::size(names))) ? names[i] : "";
}

std::string_view ToString(PANEL_TYPE value) {
  static constexpr std::string_view names[] = {"NONE", "UI", "SCREEN", "POPUP", "NOTIFICATION", "LOADING"};
  auto i = static_cast<int32_t>(value);
  return (i >= 0 && i < int32_t(std::size(names))) ? names[i] : "";
}

std::string_view ToString(TYPE_SOUND value) {
  static constexpr std::string_view names[] = {"CONFIRM", "TOUCH", "GAME_OVER", "WIN", "THREE", "TWO", "ONE", "GO"};
  auto i = static_cast<int32_t>(value);
  // NONE is -1 and has no place in the table, so it is answered before the range check.
  if (i == -1) return "NONE";
  return (i >= 0 && i < int32_t(std::size(names))) ? names[i] : "";
}
