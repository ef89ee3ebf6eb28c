#pragma once
// The game's shared vocabulary: constant texts and the enumerations stored in saves and content.
// Values are fixed: they are written to the saved record and used as content keys.

#include <cstdint>
#include <string_view>

#include "content/ContentIds.h"  // Difficult, with the other values content is keyed by

struct GameConst {
  static constexpr std::string_view GAME_VERSION = "1.1.6";
  static constexpr std::string_view HighScore = "High Score : {0}";
  static constexpr std::string_view Score = "Score : {0}";
  static constexpr std::string_view Perfect = "Perfect:{0}%";
  static constexpr std::string_view Day = "Day {0}";
  // Two-digit hours, minutes and seconds separated by colons.
  static constexpr std::string_view DATETIME = "hh\\:mm\\:ss";
};

enum class MODE_PLAY : int32_t { FREE_PLAY = 0, STORY_MODE = 1, ENDLESS_MODE = 2 };

enum class SCENE_INDEX : int32_t { NONE = -1, Splash = 0, Gameplay = 1 };

enum class Setting : int32_t { MUSIC = 0, SOUND = 1 };

enum class UI_PANEL : int32_t {
  NONE = 0,
  MainScreen = 1,
  StoryModeScreen = 2,
  FreePlayScreen = 3,
  PlayScreen = 4,
  LoseScreen = 5,
  WinScreen = 6,
  PopupPause = 7,
  PopupStart = 8,
  PopupNoAds = 9,  // opened by nothing; keeps its number so later values stay put
  PopupLuckyWheel = 10,
  PopupLuckyWheelReward = 11,
  PopupBuyLife = 12,
  PopupDailyReward = 13,
  PopupSetting = 14,
  PopupRate = 15,
  PopupWarning = 16,
  PopupNoInternet = 17,
  PopupAdsWarning = 18,  // opened by nothing
  PopupQuit = 19,        // the Back key on the main screen asks whether to leave the game
};

enum class PANEL_TYPE : int32_t { NONE = 0, UI = 1, SCREEN = 2, POPUP = 3, NOTIFICATION = 4, LOADING = 5 };

enum class TYPE_SOUND : int32_t {
  NONE = -1,
  CONFIRM = 0,
  TOUCH = 1,
  GAME_OVER = 2,
  WIN = 3,
  THREE = 4,
  TWO = 5,
  ONE = 6,
  GO = 7,
};

// Value names, as written in saves, logs and analytics.
[[nodiscard]] std::string_view ToString(MODE_PLAY value);
[[nodiscard]] std::string_view ToString(UI_PANEL value);
[[nodiscard]] std::string_view ToString(PANEL_TYPE value);
[[nodiscard]] std::string_view ToString(TYPE_SOUND value);
