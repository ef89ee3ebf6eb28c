#pragma once
// The desktop analytics platform: every event and user property is appended as one JSON line to
// DIR/analytics.jsonl, flushed at once, so a run that is killed keeps what it recorded:
//
//   {"time":"2026-12-22T23:40:01.250","type":"event","name":"PlaySong",
//    "parameters":{"Song":"CopperSkies","Mode":"FREE_PLAY","Difficult":"HARD"}}
//   {"time":"2026-12-22T23:40:00.016","type":"user_property","name":"app_version","parameters":{"value":"1.1.6"}}
//
// The dependency check opens (or creates) the file for appending on the worker thread: Available when it can
// write there, otherwise the reason. Until a check has passed, and for good after one failed, nothing is written.
// The messaging companion has no server on the desktop: it never delivers a token or a message.

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Analytics.h"

namespace engine {

class TrustedClock;

class FileAnalytics : public AnalyticsPlatform {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // `clock` stamps each line; it is read on the main thread only.
  FileAnalytics(std::string dataDir, TrustedClock& clock);
  ~FileAnalytics() override;
  FileAnalytics(const FileAnalytics&) = delete;
  FileAnalytics& operator=(const FileAnalytics&) = delete;

  void CheckDependenciesAsync(std::function<void(AnalyticsStatus)> done) override;
  // Headless runs set this so the check (still on its worker thread) has ended before the call returns: the gate
  // then opens on a known frame, and a scripted run records the same events however busy the machine is.
  bool finishCheckBeforeReturning = false;
  // Waits until the worker thread of the last check has ended.
  void WaitForCheck();

  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) override;

  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  void Append(AnalyticsRecord record);

  std::string path_;
  TrustedClock* clock_;
  std::mutex mutex_;       // guards file_ between the worker and the main thread
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;  // main thread; the failure is logged once
  std::thread worker_;
};

// One line of analytics.jsonl as JSON text (no newline).
[[nodiscard]] std::string ToJsonLine(const AnalyticsRecord& record);
// Reads one line back; false with `error` naming the member that is missing or wrong.
bool ParseJsonLine(std::string_view line, AnalyticsRecord& out, std::string& error);

struct AnalyticsLogProblem {
  int line = 0;  // 1-based
  std::string what;
};
struct AnalyticsLog {
  bool missing = false;  // the file does not exist: nothing was recorded
  std::vector<AnalyticsRecord> records;
  // Lines that could not be read; the other lines are still read.
  std::vector<AnalyticsLogProblem> problems;
};
// Reads every line of `path`; false with `error` only when the file exists but cannot be read at all.
bool ReadAnalyticsLog(const std::string& path, AnalyticsLog& out, std::string& error);

}  // namespace engine
