/*
 * Takes the game from launch to the splash flow: the saved record is loaded or created, fitted to
 * the number of songs, applied to the lane keys and audio levels, and then decides between
 * scheduling the reminder and starting the notification request. Data is the state these steps
 * share, so LoadGameData has to come before whatever reads it. The splash flow is started only
 * after the save batch has closed and GameInited is set.
 */
#include "core/GameManager.h"

#include "core/ConfigManager.h"
#include "core/Database.h"
#include "core/LaneBindings.h"
#include "core/EventGlobalManager.h"
#include "core/SplashManager.h"
#include "engine/object/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "core/PushNotificationManager.h"

namespace {

constexpr double kOneDaySeconds = 86400;

engine::DateTime OneDayAgo() { return engine::AddSeconds(engine::platform::Clock().Now(), -kOneDaySeconds); }

// What the run's start-up is given instead of the catalogue (tests).
struct SongCountSource {
  std::function<int()> source;
};

}  // namespace

std::function<int()>& GameManager::songCountSource() {
  return engine::Engine::Current().ctx().ensure<SongCountSource>().source;
}

// With neither a source nor a ConfigManager the count is 0, which pads nothing in a loaded record
// and gives a new one empty lists.
int GameManager::CatalogueSongCount() {
  if (const std::function<int()>& source = songCountSource()) return source();
  ConfigManager* config = ConfigManager::Instance();
  return config ? int(config->Songs.size()) : 0;
}

void GameManager::LoadGameData(int songCount) {
  // A negative count becomes 0 here; converted directly, -1 would turn into a huge unsigned size.
  const size_t n = songCount > 0 ? size_t(songCount) : 0;
  // Raised by the load or by the date check. It is tested after BringUpToDate, which has to run
  // even when a repair already makes a save due.
  bool repaired = false;
  Data = Database::LoadData(&repaired);
  if (Data) {
    std::vector<std::string> notes;
    // A wheel time three days ahead becomes the current time, so the free spin returns in two
    // hours instead of three days and two hours.
    if (Data->ForgetFutureDates(engine::platform::Clock().Now(), &notes)) {
      for (const std::string& note : notes) engine::log::Warning("saved record: " + note);
      repaired = true;
    }
    // One save covers both the repairs and the catch-up with the catalogue.
    if (Data->BringUpToDate(n, OneDayAgo) || repaired) Database::SaveData();
    return;
  }
  Data = std::make_unique<GameData>();
  Data->ListUnlockSong.assign(n, false);
  for (auto* list : Data->ScoreAndGradeLists()) list->assign(n, 0);
  for (auto* list : Data->BestResultLists()) list->assign(n, 0);
  // The first song starts unlocked; an empty catalogue has no entry to set.
  if (!Data->ListUnlockSong.empty()) Data->ListUnlockSong[0] = true;
  // A day back is past the two-hour wheel wait and on an earlier date, so a new player finds both
  // rewards due.
  Data->TimeLuckyWheel = OneDayAgo();
  Data->TimeClaimDailyReward = OneDayAgo();
  Database::SaveData();
}

void GameManager::SetupOfflinePN() {
  if (!Data || !Data->EnablePN) return;
  PushNotificationManager* pn = PushNotificationManager::Instance();
  // A pending reminder is cancelled first, so that repeated launches move it forward instead of
  // stacking up.
  if (Data->AndroidPNIndexes.contains(PushNotificationType::REMIND_COMEBACK)) {
    pn->CancelNotification(PushNotificationType::REMIND_COMEBACK);
  }
  pn->ScheduleNotification(PushNotificationType::REMIND_COMEBACK, PushNotificationManager::kComebackText,
                           PushNotificationManager::kComebackDelaySeconds);
  Database::SaveData();
}

void GameManager::RunStartup() {
  {
    // Each step saves what it changed; the batch writes them once, with the clock's time as the latest seen.
    Database::SaveBatch batch;
    LoadGameData(CatalogueSongCount());
    LaneBindings::Apply();
    // The saved music and sound levels hold from the first sound, not only once a slider has moved.
    if (EventGlobalManager* events = EventGlobalManager::Instance()) {
      events->OnUpdateSoundMusic.Dispatch(Setting::MUSIC);
      events->OnUpdateSoundMusic.Dispatch(Setting::SOUND);
    }
    // Data needs no null check here, because both paths through LoadGameData leave it set.
    if (Data->RequestedPN) {
      SetupOfflinePN();
    } else {
      PushNotificationManager::Instance()->StartRequest();
    }
    Database::SaveData();
  }
  GameInited = true;
  if (SplashManager* splash = SplashManager::Instance()) {
    splash->Load();
  } else {
    engine::log::Error("start-up: there is no splash flow object in the loaded scenes, so the gameplay scene is not loaded");
  }
  engine::Application::Current().targetFrameRate = 60;
}
