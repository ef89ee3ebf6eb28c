#pragma once
// The analytics platform: named events with text parameters, user properties, a session timeout, a messaging
// companion, and a dependency check that has to pass before any of it may be used.
//
// The check runs on a worker thread the platform owns; its continuation is called on that thread, exactly once
// per check. Everything else (events, properties, messaging relays) is main-thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/event/Relay.h"

namespace engine {

// The outcome of the dependency check. Only Available (0) lets the analytics be used.
enum class AnalyticsStatus : int32_t {
  Available = 0,
  FolderMissing = 1,     // the folder the records go to does not exist
  PermissionDenied = 2,  // the records may not be written there
  NotWritable = 3,       // anything else that stops the records from being written
};
[[nodiscard]] std::string_view ToString(AnalyticsStatus status);

struct AnalyticsParameter {
  std::string name;
  std::string value;
  bool operator==(const AnalyticsParameter&) const = default;
};

// The platform's default app; valid for as long as the platform lives.
struct AnalyticsApp {
  std::string name = "default";
};

struct MessagingToken {
  std::string token;
};
struct MessagingMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

// The messaging companion. Its relays are dispatched on the main thread with the platform as the sender.
struct AnalyticsMessaging {
  // Ask for a registration token as soon as the platform initialises.
  bool tokenRegistrationOnInitEnabled = false;
  Relay<const void*, const MessagingToken&> TokenReceived;
  Relay<const void*, const MessagingMessage&> MessageReceived;
};

// What an analytics platform recorded, as the test implementation keeps it and as `analytics.jsonl` reads back.
struct AnalyticsRecord {
  enum class Kind { Event, UserProperty };
  Kind kind = Kind::Event;
  std::string time;  // ISO 8601 local time; empty in memory
  std::string name;
  // Events: their parameters in the order given. User properties: one parameter, "value".
  std::vector<AnalyticsParameter> parameters;
  bool operator==(const AnalyticsRecord&) const = default;
};

class AnalyticsPlatform {
 public:
  virtual ~AnalyticsPlatform() = default;

  // Starts the dependency check; `done` runs on the platform's worker thread with the outcome. A check asked
  // for while one runs starts after it.
  virtual void CheckDependenciesAsync(std::function<void(AnalyticsStatus)> done) = 0;
  // Meaningful once a check has reported Available.
  [[nodiscard]] virtual AnalyticsApp* DefaultApp() { return &app_; }

  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  // Idle time after which the service counts a new visit.
  virtual void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) = 0;

  [[nodiscard]] AnalyticsMessaging& messaging() { return messaging_; }

 protected:
  AnalyticsApp app_;
  AnalyticsMessaging messaging_;
};

// In memory, for tests: the check reports `status` on a real worker thread, at once or when released.
class MemoryAnalytics : public AnalyticsPlatform {
 public:
  ~MemoryAnalytics() override;

  // What the next check reports.
  AnalyticsStatus status = AnalyticsStatus::Available;
  // While true, a check started stays unfinished until ReleaseCheck.
  bool holdCheck = false;

  void CheckDependenciesAsync(std::function<void(AnalyticsStatus)> done) override;
  // Finishes a held check on the worker thread (and waits for it); nothing when none is held.
  void ReleaseCheck();
  // Waits until the worker thread of the last check has ended.
  void WaitForCheck();
  [[nodiscard]] int checksStarted() const { return checksStarted_; }
  [[nodiscard]] bool checkHeld() const { return bool(held_); }

  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) override { sessionTimeout = timeout; }

  // The messaging companion receiving something, as the device would deliver it (main thread).
  void DeliverToken(std::string token);
  void DeliverMessage(MessagingMessage message);

  std::vector<AnalyticsRecord> records;
  std::optional<std::chrono::milliseconds> sessionTimeout;

 private:
  void Run(std::function<void(AnalyticsStatus)> done);

  std::function<void(AnalyticsStatus)> held_;
  std::thread worker_;
  int checksStarted_ = 0;
};

namespace platform {

// The installed analytics platform; an in-memory stand-in until something is installed.
[[nodiscard]] AnalyticsPlatform& Analytics();
// Not owned; nullptr goes back to the stand-in. The caller keeps it alive while installed.
void SetAnalytics(AnalyticsPlatform* analytics);
// What SetAnalytics installed; nullptr while the stand-in serves.
[[nodiscard]] AnalyticsPlatform* InstalledAnalytics();

}  // namespace platform

}  // namespace engine
