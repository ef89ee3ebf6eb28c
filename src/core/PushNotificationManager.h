#pragma once
// PushNotificationManager: the game's local reminders. Sets up the channel on the first start, schedules
// one-shot reminders by type and remembers their ids in the saved record so they can be replaced later.

#include <cstdint>
#include <string>

#include "core/Singleton.h"
#include "core/PushNotificationType.h"

class PushNotificationManager : public Singleton<PushNotificationManager> {
 public:
  static constexpr const char* kChannelId = "GameNotification";
  static constexpr const char* kChannelName = "Bramwick Channel";
  static constexpr const char* kChannelDescription = "Generic notifications";
  static constexpr const char* kSmallIcon = "icon_0";
  static constexpr const char* kLargeIcon = "icon_1";
  static constexpr const char* kComebackText = "Your daily reward is ready! Comeback and feel the beat now!";
  static constexpr int32_t kComebackDelaySeconds = 86400;
  static constexpr const char* kLuckyWheelText = "Lucky wheel is ready now! It's your turn!";
  static constexpr int32_t kLuckyWheelDelaySeconds = 7200;

  // First start: RequestedPN = true, save, then set up the channel (which schedules the comeback reminder).
  void StartRequest();
  // Nothing while EnablePN is false. Otherwise sends the reminder to fire `timer` seconds from now and, if the
  // type has no recorded id, records the new one and saves.
  void ScheduleNotification(PushNotificationType type, const std::string& content, int32_t timer);
  // Cancels the recorded reminder of this type and forgets its id; nothing when none is recorded. Does not save.
  void CancelNotification(PushNotificationType noti);

 private:
  void RequestAuthorization();
  void RequestNotificationChannelForAndroid();
};
