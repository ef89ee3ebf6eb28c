/*
 * Sends game events and user properties to the analytics platform. The play, win and lose methods
 * differ only in the event name and share LogSongEvent, which builds their three parameters. Each
 * path to the platform asks IsReady anew, so the same call can be dropped early in start-up and
 * sent later.
 */
#include "services/AnalyticManager.h"

#include <array>
#include <string>

#include "engine/object/Engine.h"
#include "services/GameServices.h"

// Nothing is cached: each call looks the services up again, and having no current engine counts as
// not ready.
bool AnalyticManager::IsReady() {
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine) return false;
  const GameServices* services = engine->FindObjectOfType<GameServices>(true);
  return services && services->FirebaseInited();
}

void AnalyticManager::LogSongEvent(std::string_view eventName, std::string_view songName, MODE_PLAY mode,
                                   Difficult diff) {
  // Tested before the parameters are built, so a dropped event costs no string copies.
  if (!IsReady()) return;
  const std::array<engine::AnalyticsParameter, 3> parameters{{
      {std::string(PARAM_SONG), std::string(songName)},
      {std::string(PARAM_MODE), std::string(ToString(mode))},
      {std::string(PARAM_DIFFICULT), std::string(ToString(diff))},
  }};
  engine::platform::Analytics().LogEvent(eventName, parameters);
}

void AnalyticManager::LogPlaySong(std::string_view songName, MODE_PLAY mode, Difficult diff) {
  LogSongEvent(EVENT_PLAY_SONG, songName, mode, diff);
}

void AnalyticManager::LogWinSong(std::string_view songName, MODE_PLAY mode, Difficult diff) {
  LogSongEvent(EVENT_WIN_SONG, songName, mode, diff);
}

void AnalyticManager::LogLoseSong(std::string_view songName, MODE_PLAY mode, Difficult diff) {
  LogSongEvent(EVENT_LOSE_SONG, songName, mode, diff);
}

void AnalyticManager::LogEvent(std::string_view eventName) {
  if (!IsReady()) return;
  engine::platform::Analytics().LogEvent(eventName, {});
}

void AnalyticManager::LogEvent(std::string_view eventName, std::span<const engine::AnalyticsParameter> parameters) {
  if (!IsReady()) return;
  engine::platform::Analytics().LogEvent(eventName, parameters);
}

void AnalyticManager::LogEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue) {
  if (!IsReady()) return;
  const engine::AnalyticsParameter parameter{std::string(paramName), std::string(paramValue)};
  // The span views a local, valid only until this function returns.
  engine::platform::Analytics().LogEvent(eventName, std::span(&parameter, 1));
}

// GameServices::SetupFirebase raises firebaseInited before setting its two properties through
// here; in the reverse order both would be dropped.
void AnalyticManager::SetFirebaseUserProperties(std::string_view name, std::string_view property) {
  if (!IsReady()) return;
  engine::platform::Analytics().SetUserProperty(name, property);
}
