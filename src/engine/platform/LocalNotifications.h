#pragma once
// The device's local notifications: a channel, one-shot notifications scheduled by id, cancel by id.

#include <string>
#include <vector>

#include "engine/platform/DateTime.h"

namespace engine {

class TrustedClock;

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // none 0, low 2, default 3, high 4
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  int lockScreenVisibility = 0;  // private
};

struct LocalNotification {
  int id = 0;
  std::string channelId;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  DateTime fireTime{};
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  // Registering a channel with a known id replaces its attributes.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Schedules `notification` (its id is ignored) on `channelId`; returns the new id, always larger than
  // every id given before.
  virtual int Send(LocalNotification notification, const std::string& channelId) = 0;
  // Forgets the notification with this id; an unknown id does nothing.
  virtual void Cancel(int id) = 0;
  // Scheduled notifications whose fire time is after `now`, in fire-time order.
  [[nodiscard]] virtual std::vector<LocalNotification> Pending(DateTime now) const = 0;
  [[nodiscard]] virtual std::vector<NotificationChannel> Channels() const = 0;
};

// In memory, for tests.
class MemoryLocalNotifications : public LocalNotifications {
 public:
  void RegisterChannel(const NotificationChannel& channel) override;
  int Send(LocalNotification notification, const std::string& channelId) override;
  void Cancel(int id) override;
  [[nodiscard]] std::vector<LocalNotification> Pending(DateTime now) const override;
  [[nodiscard]] std::vector<NotificationChannel> Channels() const override { return channels_; }

  [[nodiscard]] const std::vector<LocalNotification>& scheduled() const { return scheduled_; }

 protected:
  std::vector<NotificationChannel> channels_;
  std::vector<LocalNotification> scheduled_;
  int nextId_ = 1;
  // The id for the next notification: the counter's, or past the top of the range the lowest free one.
  [[nodiscard]] int TakeId();
};

// The desktop stand-in for the device: channels and scheduled notifications live in DIR/notifications.json,
// written atomically after every change, so a later run (and `lanebeat notifications`) sees them. Notifications
// whose fire time has passed count as shown and are dropped when the file is next written.
class DesktopLocalNotifications : public MemoryLocalNotifications {
 public:
  DesktopLocalNotifications(std::string dataDir, TrustedClock& clock);

  void RegisterChannel(const NotificationChannel& channel) override;
  int Send(LocalNotification notification, const std::string& channelId) override;
  void Cancel(int id) override;

  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  void Load();
  void Write();

  std::string dir_;
  std::string path_;
  TrustedClock* clock_;
};

}  // namespace engine
