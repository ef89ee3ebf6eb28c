/*
 * Keeps one log state for the whole process behind a mutex and sends each line to stderr, to an
 * optional file and then to an optional sink. The setters change that state under the same lock.
 * Write does its output under it too, but calls the sink after letting go.
 */
#include "engine/object/Log.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "engine/platform/AtomicFile.h"

namespace engine::log {
namespace {

struct State {
  std::mutex mutex;
  Sink sink;
  FILE* file = nullptr;
  bool echo = true;
};

State& GetState() {
  static State state;
  return state;
}

const char* Prefix(Level level) {
  switch (level) {
    case Level::Info: return "";
    case Level::Warning: return "warning: ";
    case Level::Error: return "error: ";
  }
  return "";
}

}  // namespace

Sink SetSink(Sink sink) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  std::swap(s.sink, sink);
  return sink;
}

bool SetFile(const std::string& path) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  // The old file is closed before the new one is tried, so a failed open leaves file output off.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  // Never through a symlink planted at the log's name: it would append the log to another file.
  std::string error;
  const int fd = OpenForAppend(path, error);
  if (fd < 0) return false;
  s.file = ::fdopen(fd, "a");
  if (!s.file) ::close(fd);
  return s.file != nullptr;
}

void SetEcho(bool echo) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void Write(Level level, std::string_view line) {
  State& s = GetState();
  Sink sink;
  {
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
      std::fflush(s.file);
    }
    // Copied so that the call below runs without the lock: a sink that logs would otherwise
    // deadlock on this mutex.
    sink = s.sink;
  }
  if (sink) sink(level, line);
}

}  // namespace engine::log
