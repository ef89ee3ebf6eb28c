#pragma once
// AnalyticManager: the game's only road to the analytics service. Every call first tests the gate
// (GameServices::firebaseInited) and, while it is shut, does nothing at all: the event is dropped, never kept
// for later. Main thread only.

#include <span>
#include <string_view>

#include "core/GameConst.h"
#include "engine/platform/Analytics.h"

class AnalyticManager {
 public:
  static constexpr std::string_view EVENT_PLAY_SONG = "PlaySong";
  static constexpr std::string_view EVENT_WIN_SONG = "WinSong";
  static constexpr std::string_view EVENT_LOSE_SONG = "LoseSong";
  static constexpr std::string_view EVENT_PLAY_ENDLESS = "PlayEndless";
  static constexpr std::string_view EVENT_LOSE_ENDLESS = "LoseEndless";

  static constexpr std::string_view PARAM_SONG = "Song";
  static constexpr std::string_view PARAM_MODE = "Mode";
  static constexpr std::string_view PARAM_DIFFICULT = "Difficult";

  static constexpr std::string_view PROPERTY_LAST_LOGIN = "last_login";
  static constexpr std::string_view PROPERTY_APP_VERSION = "app_version";
  static constexpr std::string_view PROPERTY_USE_GUN = "UseGun";
  static constexpr std::string_view VALUE_TRUE = "true";
  static constexpr std::string_view VALUE_FALSE = "false";

  // "PlaySong" with Song = `songName` (the value name of the song in free play, of the week in story mode),
  // Mode = the value name of `mode`, Difficult = the value name of `diff`.
  static void LogPlaySong(std::string_view songName, MODE_PLAY mode, Difficult diff);
  static void LogWinSong(std::string_view songName, MODE_PLAY mode, Difficult diff);
  static void LogLoseSong(std::string_view songName, MODE_PLAY mode, Difficult diff);

  // An event without parameters ("PlayEndless", "LoseEndless").
  static void LogEvent(std::string_view eventName);
  static void LogEvent(std::string_view eventName, std::span<const engine::AnalyticsParameter> parameters);
  static void LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);

  static void SetFirebaseUserProperties(std::string_view name, std::string_view property);

  // The gate: a GameServices exists and has set the analytics service up. Looks, never creates one: an analytics
  // call must not be what starts the services.
  [[nodiscard]] static bool IsReady();

 private:
  static void LogSongEvent(std::string_view eventName, std::string_view songName, MODE_PLAY mode, Difficult diff);
};
