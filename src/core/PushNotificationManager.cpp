/*
 * Sets up the game's reminder channel, then schedules and cancels reminders by type. StartRequest
 * leads to channel registration, which sets EnablePN; until that flag is true ScheduleNotification
 * does nothing. The saved game record carries both flags and the id of each reminder, which
 * CancelNotification looks up later.
 */
#include "core/PushNotificationManager.h"

#include "core/Database.h"
#include "core/GameManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"

namespace {

// Gives nullptr when there is no game manager or it holds no record, so every caller tests the
// result before using it.
GameData* Record() {
  GameManager* manager = GameManager::Instance();
  return manager ? manager->Data.get() : nullptr;
}

}  // namespace

void PushNotificationManager::StartRequest() {
  GameData* data = Record();
  if (!data) return;
  data->RequestedPN = true;
  Database::SaveData();
  RequestAuthorization();
}

void PushNotificationManager::RequestAuthorization() { RequestNotificationChannelForAndroid(); }

void PushNotificationManager::RequestNotificationChannelForAndroid() {
  engine::NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = kChannelName;
  channel.description = kChannelDescription;
  channel.importance = 4;
  channel.canBypassDnd = false;
  channel.canShowBadge = false;
  channel.enableLights = false;
  channel.enableVibration = false;
  channel.lockScreenVisibility = 0;
  engine::platform::Notifications().RegisterChannel(channel);
  GameData* data = Record();
  if (!data) return;
  // Set before SetupOfflinePN, because ScheduleNotification returns early while EnablePN is false.
  data->EnablePN = true;
  Database::SaveData();
  GameManager::Instance()->SetupOfflinePN();
}

void PushNotificationManager::ScheduleNotification(PushNotificationType type, const std::string& content,
                                                   int32_t timer) {
  GameData* data = Record();
  if (!data || !data->EnablePN) return;
  engine::LocalNotification n;
  n.title = engine::Application::displayTitle;
  n.text = content;
  n.smallIcon = kSmallIcon;
  n.largeIcon = kLargeIcon;
  n.fireTime = engine::AddSeconds(engine::platform::Clock().Now(), timer);
  const int id = engine::platform::Notifications().Send(n, kChannelId);
  if (!data->AndroidPNIndexes.contains(type)) {
    data->AndroidPNIndexes[type] = id;
    Database::SaveData();
  }
}

void PushNotificationManager::CancelNotification(PushNotificationType noti) {
  GameData* data = Record();
  if (!data) return;
  auto it = data->AndroidPNIndexes.find(noti);
  // Erasing the id below lets the next ScheduleNotification of this type record its own, so
  // replacing a reminder means cancelling first.
  if (it == data->AndroidPNIndexes.end()) return;
  engine::platform::Notifications().Cancel(it->second);
  data->AndroidPNIndexes.erase(it);
}
