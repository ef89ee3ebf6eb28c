/*
 * Keeps analytics calls in memory and holds the pointer that picks the analytics platform in use.
 * A check goes through Run, which reports the status from a worker thread, either at once or when
 * ReleaseCheck passes on the held callback. Events and properties go straight into the records
 * without waiting for a check. While the installed pointer is null, the in-memory object serves.
 */
#include "engine/platform/Analytics.h"

#include <utility>

namespace engine {

std::string_view ToString(AnalyticsStatus status) {
  switch (status) {
    case AnalyticsStatus::Available: return "Available";
    case AnalyticsStatus::FolderMissing: return "FolderMissing";
    case AnalyticsStatus::PermissionDenied: return "PermissionDenied";
    case AnalyticsStatus::NotWritable: return "NotWritable";
  }
  return "NotWritable";
}

MemoryAnalytics::~MemoryAnalytics() { WaitForCheck(); }

void MemoryAnalytics::CheckDependenciesAsync(std::function<void(AnalyticsStatus)> done) {
  ++checksStarted_;
  if (holdCheck) {
    held_ = std::move(done);
    return;
  }
  Run(std::move(done));
}

void MemoryAnalytics::ReleaseCheck() {
  if (!held_) return;
  // Emptied before the callback runs, so checkHeld() is already false inside it.
  Run(std::exchange(held_, nullptr));
  WaitForCheck();
}

void MemoryAnalytics::WaitForCheck() {
  if (worker_.joinable()) worker_.join();
}

void MemoryAnalytics::Run(std::function<void(AnalyticsStatus)> done) {
  // Assigning to a std::thread that is still joinable ends the program, so the previous check is
  // joined first.
  WaitForCheck();
  // The status is copied here, so for a held check it is the one set at release, not at the call.
  worker_ = std::thread([done = std::move(done), status = status] { done(status); });
}

void MemoryAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  records.push_back({AnalyticsRecord::Kind::Event, {}, std::string(name), {parameters.begin(), parameters.end()}});
}

void MemoryAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  records.push_back({AnalyticsRecord::Kind::UserProperty, {}, std::string(name), {{"value", std::string(value)}}});
}

void MemoryAnalytics::DeliverToken(std::string token) { messaging_.TokenReceived.Dispatch(this, {std::move(token)}); }

void MemoryAnalytics::DeliverMessage(MessagingMessage message) { messaging_.MessageReceived.Dispatch(this, message); }

namespace platform {
namespace {

MemoryAnalytics g_memoryAnalytics;
AnalyticsPlatform* g_analytics = nullptr;

}  // namespace

AnalyticsPlatform& Analytics() { return g_analytics ? *g_analytics : g_memoryAnalytics; }
void SetAnalytics(AnalyticsPlatform* analytics) { g_analytics = analytics; }
AnalyticsPlatform* InstalledAnalytics() { return g_analytics; }

}  // namespace platform

}  // namespace engine
