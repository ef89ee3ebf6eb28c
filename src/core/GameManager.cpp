#include "core/GameManager.h"

#include "content/ConfigManager.h"
#include "core/Database.h"
#include "core/SplashManager.h"
#include "engine/object/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "services/PushNotificationManager.h"

namespace {

constexpr double kOneDaySeconds = 86400;

engine::DateTime OneDayAgo() { return engine::AddSeconds(engine::platform::Clock().Now(), -kOneDaySeconds); }

void AppendSongs(GameData& data, size_t from, size_t to) {
  auto lists = data.ScoreAndGradeLists();
  for (size_t i = from; i < to; ++i) {
    data.ListUnlockSong.push_back(false);
    for (auto* list : lists) list->push_back(0);
  }
}

}  // namespace

int GameManager::CatalogueSongCount() {
  if (songCountSource) return songCountSource();
  ConfigManager* config = ConfigManager::Instance();
  return config ? int(config->Songs.size()) : 0;
}

void GameManager::LoadGameData(int songCount) {
  const size_t n = songCount > 0 ? size_t(songCount) : 0;
  Data = Database::LoadData();
  if (Data) {
    GameData& d = *Data;
    if (d.ListUnlockSong.size() < n) {
      // A record from before the grade lists and from a smaller catalogue: its grade lists are padded with
      // the other lists here, so that the step below would no longer see them empty; it is recognised now.
      const bool hadNoGrades = d.ListPerfectFreeEasy.empty();
      const size_t from = d.ListUnlockSong.size();
      AppendSongs(d, from, n);
      if (hadNoGrades) {
        for (auto* list : d.GradeLists()) list->clear();
      }
      Database::SaveData();
    }
    if (d.ListPerfectFreeEasy.empty()) {
      d.TimeLuckyWheel = OneDayAgo();
      d.TimeClaimDailyReward = OneDayAgo();
      auto grades = d.GradeLists();
      for (auto* list : grades) list->clear();
      for (size_t i = 0; i < n; ++i) {
        for (auto* list : grades) list->push_back(0);
      }
      Database::SaveData();
    }
    // Any list still shorter than the unlock list (a record written by hand or cut short) is padded so that
    // every screen can index it by song value.
    const size_t songs = std::max(n, d.ListUnlockSong.size());
    bool padded = false;
    for (auto* list : d.ScoreAndGradeLists()) {
      if (list->size() < songs) {
        list->resize(songs, 0);
        padded = true;
      }
    }
    if (padded) Database::SaveData();
    return;
  }
  Data = std::make_unique<GameData>();
  AppendSongs(*Data, 0, n);
  if (!Data->ListUnlockSong.empty()) Data->ListUnlockSong[0] = true;
  Data->TimeLuckyWheel = OneDayAgo();
  Data->TimeClaimDailyReward = OneDayAgo();
  Database::SaveData();
}

void GameManager::SetupOfflinePN() {
  if (!Data || !Data->EnablePN) return;
  PushNotificationManager* pn = PushNotificationManager::Instance();
  if (Data->AndroidPNIndexes.contains(PushNotificationType::REMIND_COMEBACK)) {
    pn->CancelNotification(PushNotificationType::REMIND_COMEBACK);
  }
  pn->ScheduleNotification(PushNotificationType::REMIND_COMEBACK, PushNotificationManager::kComebackText,
                           PushNotificationManager::kComebackDelaySeconds);
  Database::SaveData();
}

void GameManager::RunStartup() {
  LoadGameData(CatalogueSongCount());
  if (Data->RequestedPN) {
    SetupOfflinePN();
  } else {
    PushNotificationManager::Instance()->StartRequest();
  }
  GameInited = true;
  if (SplashManager::Instance) {
    SplashManager::Instance->Load();
  } else {
    engine::log::Error("start-up: there is no splash flow object in the loaded scenes, so the gameplay scene is not loaded");
  }
  engine::Application::targetFrameRate = 60;
}
