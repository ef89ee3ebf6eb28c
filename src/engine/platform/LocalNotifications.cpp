/*
 * Keeps notification channels and scheduled notifications in two vectors, and in the desktop class
 * copies them to a JSON file. The desktop methods change the vectors through the in-memory base
 * first and then call Write, which rewrites the whole file from them; Load fills the vectors from
 * that file when the object is made. Write also drops entries whose fire time has passed by the
 * trusted clock, so old ones leave on a save and not by themselves. The id counter is saved beside
 * the lists, so numbering goes on from one run to the next.
 */
#include "engine/platform/LocalNotifications.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/object/Log.h"
#include "engine/object/Saturating.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/TrustedClock.h"

namespace engine {

// A known id is overwritten in place, so the channel keeps its position in the list; a new id goes
// to the end.
void MemoryLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  for (auto& c : channels_) {
    if (c.id == channel.id) {
      c = channel;
      return;
    }
  }
  channels_.push_back(channel);
}

// With the counter at 5 and no 5 pending this gives 5 and leaves 6. An id counts as pending while
// its entry is in scheduled_, even when its fire time has passed.
int MemoryLocalNotifications::TakeId() {
  const auto pending = [this](int id) {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [id](const auto& n) { return n.id == id; });
  };
  int id = nextId_;
  // The counter stops at the top of the range; there an id still pending would be given twice, so the lowest
  // free one is taken and the count goes on from it.
  if (pending(id)) {
    // With ids 1 and 2 still scheduled this stops at 3 and the counter becomes 4. The search ends
    // because scheduled_ is finite.
    id = 1;
    while (pending(id)) ++id;
  }
  nextId_ = AddSaturated(id, 1);
  return id;
}

// The caller's id and channel are overwritten. The channel id is stored as given, without a check
// that such a channel was registered.
int MemoryLocalNotifications::Send(LocalNotification notification, const std::string& channelId) {
  notification.id = TakeId();
  notification.channelId = channelId;
  scheduled_.push_back(std::move(notification));
  // Read from the stored entry, because `notification` has been moved from.
  return scheduled_.back().id;
}

void MemoryLocalNotifications::Cancel(int id) {
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [id](const auto& n) { return n.id == id; }),
                   scheduled_.end());
}

std::vector<LocalNotification> MemoryLocalNotifications::Pending(DateTime now) const {
  std::vector<LocalNotification> out;
  for (const auto& n : scheduled_) {
    // A notification due exactly at `now` is left out, the same boundary at which Write drops it.
    if (n.fireTime > now) out.push_back(n);
  }
  // The stable sort keeps notifications with equal fire times in the order they were stored.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
  return out;
}

// path_ is built from dir_, as dataDir has been moved from by then; this relies on dir_ being
// declared before path_. The clock is kept by pointer, so it must outlive this object.
DesktopLocalNotifications::DesktopLocalNotifications(std::string dataDir, TrustedClock& clock)
    : dir_(std::move(dataDir)), path_((std::filesystem::path(dir_) / "notifications.json").string()), clock_(&clock) {
  Load();
}

void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  MemoryLocalNotifications::RegisterChannel(channel);
  Write();
}

// The id is returned even when the save fails, or when the fire time has already passed and Write
// drops the new entry at once.
int DesktopLocalNotifications::Send(LocalNotification notification, const std::string& channelId) {
  int id = MemoryLocalNotifications::Send(std::move(notification), channelId);
  Write();
  return id;
}

// The file is written even for an unknown id, which still clears out entries that have come due.
void DesktopLocalNotifications::Cancel(int id) {
  MemoryLocalNotifications::Cancel(id);
  Write();
}

void DesktopLocalNotifications::Load() {
  // Under the data folder's lock, a temporary still there is a killed save's.
  RemoveLeftoverTemporaries(path_);
  std::string text, error;
  bool missing = false;
  if (!ReadWholeFile(path_, text, error, &missing)) {
    if (!missing) log::Error("notifications: " + error + "; starting with no scheduled notifications");
    return;
  }
  // With exceptions turned off a syntax error gives a discarded value; the check below throws for
  // it, so bad syntax and bad members end in the same handler.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  std::string problem;
  try {
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("it is not a JSON object");
    nextId_ = doc.value("nextId", 1);
    for (const auto& c : doc.value("channels", nlohmann::json::array())) {
      NotificationChannel ch;
      // at() throws when the member is missing and value() falls back, so a channel needs only its
      // id; a pending entry needs id, channel and fireTime.
      ch.id = c.at("id").get<std::string>();
      ch.name = c.value("name", "");
      ch.description = c.value("description", "");
      ch.importance = c.value("importance", 3);
      ch.canBypassDnd = c.value("canBypassDnd", false);
      ch.canShowBadge = c.value("canShowBadge", false);
      ch.enableLights = c.value("enableLights", false);
      ch.enableVibration = c.value("enableVibration", false);
      ch.lockScreenVisibility = c.value("lockScreenVisibility", 0);
      channels_.push_back(ch);
    }
    for (const auto& p : doc.value("pending", nlohmann::json::array())) {
      LocalNotification n;
      n.id = p.at("id").get<int>();
      n.channelId = p.at("channel").get<std::string>();
      n.title = p.value("title", "");
      n.text = p.value("text", "");
      n.smallIcon = p.value("smallIcon", "");
      n.largeIcon = p.value("largeIcon", "");
      auto fire = ParseIso8601(p.at("fireTime").get<std::string>());
      if (!fire) throw std::runtime_error("notification " + std::to_string(n.id) + ": fireTime is not an ISO 8601 date-time");
      n.fireTime = *fire;
      // Lifts the counter above each loaded id, so a low or absent nextId cannot hand out a
      // pending id again: from 1, entries 4 and 7 take it to 5 and then 8.
      nextId_ = std::max(nextId_, AddSaturated(n.id, 1));
      scheduled_.push_back(n);
    }
  } catch (const std::exception& e) {
    // A failure can come after some entries were added; clearing both lists gives an empty start
    // and not half a file.
    channels_.clear();
    scheduled_.clear();
    const std::string aside = UnusedSiblingName(path_, "unreadable");
    std::rename(path_.c_str(), aside.c_str());
    log::Error("notifications: " + path_ + " cannot be read (" + e.what() + "); kept it as " + aside +
               "; starting with no scheduled notifications");
  }
}

void DesktopLocalNotifications::Write() {
  // Read once, so the whole list is measured against the same moment.
  const DateTime now = clock_->Now();
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [now](const auto& n) { return n.fireTime <= now; }),
                   scheduled_.end());
  // The ordered type keeps members in the order they are added here. Their names must match the
  // ones Load asks for.
  nlohmann::ordered_json doc;
  doc["nextId"] = nextId_;
  doc["channels"] = nlohmann::ordered_json::array();
  for (const auto& c : channels_) {
    doc["channels"].push_back({{"id", c.id},
                               {"name", c.name},
                               {"description", c.description},
                               {"importance", c.importance},
                               {"canBypassDnd", c.canBypassDnd},
                               {"canShowBadge", c.canShowBadge},
                               {"enableLights", c.enableLights},
                               {"enableVibration", c.enableVibration},
                               {"lockScreenVisibility", c.lockScreenVisibility}});
  }
  doc["pending"] = nlohmann::ordered_json::array();
  for (const auto& n : scheduled_) {
    doc["pending"].push_back({{"id", n.id},
                              {"channel", n.channelId},
                              {"title", n.title},
                              {"text", n.text},
                              {"smallIcon", n.smallIcon},
                              {"largeIcon", n.largeIcon},
                              {"fireTime", ToIso8601(n.fireTime)}});
  }
  std::string error;
  // The folder has to exist before the file can be written, and `error` comes from whichever step
  // failed. A failure is only logged: the vectors keep the change, and the next Write tries again
  // with the full state.
  if (!MakeFolders(dir_, error) || !WriteFileAtomically(path_, doc.dump(2) + "\n", error)) {
    log::Error("notifications: not saved: " + error + " (check that the data folder is writable)");
  }
}

}  // namespace engine
