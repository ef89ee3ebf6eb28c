/*
 * Reports broken invariants and ends the process, and limits repeated log lines to one per key by
 * keeping the reported keys in the running engine's context.
 */
#include "engine/object/Check.h"

#include <cstdlib>
#include <set>
#include <string>

#include "engine/object/Engine.h"
#include "engine/object/Log.h"

namespace engine {
namespace {

// The keys already reported in one run; dies with the run's engine.
struct ReportedOnce {
  // The transparent comparator lets find() take a string_view without building a string on each
  // repeat.
  std::set<std::string, std::less<>> keys;
};

}  // namespace

void CheckFailed(const char* condition, const char* file, int line, std::string_view message) {
  log::Error(std::string("check failed: ") + condition + " at " + file + ":" + std::to_string(line) + ": " +
             std::string(message));
  std::abort();
}

bool LogOncePerRun(log::Level level, std::string_view key, std::string_view line) {
  if (Engine* engine = Engine::TryCurrent()) {
    auto& reported = engine->ctx().ensure<ReportedOnce>();
    if (reported.keys.find(key) != reported.keys.end()) return false;
    reported.keys.emplace(key);
  }
  log::Write(level, line);
  return true;
}

}  // namespace engine
