/*
 * Appends analytics records as JSON lines to one file and reads such a file back. A check opens
 * the file on a worker thread and leaves it in file_; LogEvent and SetUserProperty build a record
 * for Append, which stamps it and writes it as a line, or drops it while file_ is null. The mutex
 * covers file_ between the two threads. ReadAnalyticsLog gives each non-blank line to
 * ParseJsonLine, the reverse of ToJsonLine, and collects bad lines as problems instead of
 * stopping.
 */
#include "engine/platform/AnalyticsFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/object/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/TrustedClock.h"

namespace engine {
namespace {

// Stored in the file: with other words here, ParseJsonLine would reject lines already written.
constexpr const char* kEventType = "event";
constexpr const char* kUserPropertyType = "user_property";

AnalyticsStatus StatusOfOpenError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return AnalyticsStatus::FolderMissing;
    case EACCES:
    case EPERM:
    case EROFS: return AnalyticsStatus::PermissionDenied;
    default: return AnalyticsStatus::NotWritable;
  }
}

// A run killed in the middle of a line leaves it unfinished; end it so the next line starts cleanly.
void EndUnfinishedLine(std::FILE* file) {
  if (std::fseek(file, -1, SEEK_END) != 0) return;  // empty file
  const int last = std::fgetc(file);
  // A stream open for both needs a reposition between reading and writing. A torn `{"time":"20`
  // then gets its own newline and costs one unreadable line, not the next record too.
  std::fseek(file, 0, SEEK_END);
  if (last != '\n' && last != EOF) {
    std::fputc('\n', file);
    std::fflush(file);
  }
}

}  // namespace

FileAnalytics::FileAnalytics(std::string dataDir, TrustedClock& clock)
    : path_((std::filesystem::path(std::move(dataDir)) / kFileName).string()), clock_(&clock) {}

FileAnalytics::~FileAnalytics() {
  // The worker may still be setting file_, so it is joined before the file is closed.
  WaitForCheck();
  if (file_) std::fclose(file_);
}

void FileAnalytics::WaitForCheck() {
  if (worker_.joinable()) worker_.join();
}

void FileAnalytics::CheckDependenciesAsync(std::function<void(AnalyticsStatus)> done) {
  WaitForCheck();
  worker_ = std::thread([this, done = std::move(done)] {
    AnalyticsStatus status = AnalyticsStatus::Available;
    {
      std::lock_guard lock(mutex_);
      // A file opened by an earlier check is kept, and the repeated check reports Available.
      if (!file_) {
        // Cleared so that a failure which sets no errno becomes NotWritable, not the reading of a
        // stale code.
        errno = 0;
        // Never through a symlink planted at the file's name: it would append to another file.
        std::string error;
        const int fd = OpenForAppend(path_, error, true);
        file_ = fd >= 0 ? ::fdopen(fd, "a+") : nullptr;
        // fdopen takes over the descriptor only when it succeeds; otherwise it must be closed
        // here.
        if (fd >= 0 && !file_) ::close(fd);
        if (file_) EndUnfinishedLine(file_);
        else status = StatusOfOpenError(errno);
      }
    }
    // Called after the lock is released: mutex_ is not recursive, so a callback that logged an
    // event under it would lock it twice.
    done(status);
  });
  // The caller is blocked here while the callback runs, so the callback must not wait for the
  // calling thread.
  if (finishCheckBeforeReturning) WaitForCheck();
}

void FileAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  Append({AnalyticsRecord::Kind::Event, {}, std::string(name), {parameters.begin(), parameters.end()}});
}

void FileAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  Append({AnalyticsRecord::Kind::UserProperty, {}, std::string(name), {{"value", std::string(value)}}});
}

void FileAnalytics::SetSessionTimeoutDuration(std::chrono::milliseconds timeout) {
  // Only logged, in whole seconds rounded down: 1500 ms shows as 1 s.
  log::Info("[Analytics] session timeout " + std::to_string(timeout.count() / 1000) + " s");
}

void FileAnalytics::Append(AnalyticsRecord record) {
  record.time = ToIso8601(clock_->Now());
  const std::string line = ToJsonLine(record) + "\n";
  std::lock_guard lock(mutex_);
  if (!file_) return;  // no check has passed: the platform is not available
  const bool written = std::fputs(line.c_str(), file_) >= 0 && std::fflush(file_) == 0;
  // Later records are still tried after a failure; the flag silences only the repeated message.
  if (!written && !writeFailed_) {
    writeFailed_ = true;
    log::Error("[Analytics] could not append to " + path_ + ": " + std::strerror(errno) +
               "; analytics from now on may be lost (free some space or check the folder's permissions)");
  }
}

std::string ToJsonLine(const AnalyticsRecord& record) {
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  // Members keep the order given, but a repeated name overwrites: Song=A then Song=B leaves one
  // Song, B.
  for (const AnalyticsParameter& p : record.parameters) parameters[p.name] = p.value;
  nlohmann::ordered_json line;
  line["time"] = record.time;
  line["type"] = record.kind == AnalyticsRecord::Kind::Event ? kEventType : kUserPropertyType;
  line["name"] = record.name;
  line["parameters"] = std::move(parameters);
  // Replace rather than throw on text that is not UTF-8: a bad name must not take the game down.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ParseJsonLine(std::string_view text, AnalyticsRecord& out, std::string& error) {
  // With exceptions off, malformed text comes back as a discarded value.
  nlohmann::ordered_json line = nlohmann::ordered_json::parse(text, nullptr, false);
  if (line.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!line.is_object()) {
    error = "not a JSON object";
    return false;
  }
  auto text_member = [&](const char* name, std::string& value) {
    auto it = line.find(name);
    if (it == line.end()) {
      error = std::string("member \"") + name + "\" is missing";
      return false;
    }
    if (!it->is_string()) {
      error = std::string("member \"") + name + "\" is not text";
      return false;
    }
    value = it->get<std::string>();
    return true;
  };
  AnalyticsRecord record;
  std::string type;
  // Stops at the first bad member, so the error names that one.
  if (!text_member("time", record.time) || !text_member("type", type) || !text_member("name", record.name)) {
    return false;
  }
  if (type == kEventType) {
    record.kind = AnalyticsRecord::Kind::Event;
  } else if (type == kUserPropertyType) {
    record.kind = AnalyticsRecord::Kind::UserProperty;
  } else {
    error = "member \"type\" is \"" + type + "\", expected \"event\" or \"user_property\"";
    return false;
  }
  auto parameters = line.find("parameters");
  if (parameters == line.end() || !parameters->is_object()) {
    error = parameters == line.end() ? "member \"parameters\" is missing" : "member \"parameters\" is not an object";
    return false;
  }
  for (auto it = parameters->begin(); it != parameters->end(); ++it) {
    if (!it.value().is_string()) {
      error = "parameter \"" + it.key() + "\" is not text";
      return false;
    }
    record.parameters.push_back({it.key(), it.value().get<std::string>()});
  }
  // Assigned only once everything has passed; a failed parse leaves the caller's record as it was.
  out = std::move(record);
  return true;
}

bool ReadAnalyticsLog(const std::string& path, AnalyticsLog& out, std::string& error) {
  out = {};
  std::string text;
  bool missing = false;
  if (!ReadWholeFile(path, text, error, &missing)) {
    if (missing) {
      out.missing = true;
      error.clear();
      return true;
    }
    return false;
  }
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline. For "a\n\nb" the lines are 1, 2 (blank, skipped) and 3;
    // the last ends at 4, start becomes 5 and the loop ends. Blank lines are counted first, so
    // problem numbers match the file.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    ++number;
    start = end + 1;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    AnalyticsRecord record;
    std::string why;
    if (ParseJsonLine(line, record, why)) out.records.push_back(std::move(record));
    else out.problems.push_back({number, why});
  }
  return true;
}

}  // namespace engine
