#pragma once
// LANEBEAT_CHECK(condition, message): a check that stays in the built game. When the condition does not hold
// it logs the condition, the file and line, and the message (say what went wrong and what to do about it),
// then aborts: a broken invariant stops the run where it broke instead of corrupting what follows.
//
//   LANEBEAT_CHECK(g_current, "no Engine exists: make one before asking for the running engine");
//
// Checks are on in every build (unlike assert(), which NDEBUG removes from both of ours). Building with
// -DLANEBEAT_CHECKS=0 compiles them out, conditions unevaluated, for measuring what they cost.

#include <string_view>

#include "engine/object/Log.h"

#ifndef LANEBEAT_CHECKS
#define LANEBEAT_CHECKS 1
#endif

namespace engine {

// Logs the failed check and aborts. Called by LANEBEAT_CHECK; `message` may be any string.
[[noreturn]] void CheckFailed(const char* condition, const char* file, int line, std::string_view message);

// Logs `line` the first time this run meets `key` and says whether it did, so a piece of wiring left out is
// reported once rather than on every frame or note. Without a running engine every call logs.
bool LogOncePerRun(log::Level level, std::string_view key, std::string_view line);
inline bool ErrorOncePerRun(std::string_view key, std::string_view line) {
  return LogOncePerRun(log::Level::Error, key, line);
}
inline bool WarningOncePerRun(std::string_view key, std::string_view line) {
  return LogOncePerRun(log::Level::Warning, key, line);
}

}  // namespace engine

#if LANEBEAT_CHECKS
#define LANEBEAT_CHECK(condition, message)                                                  \
  do {                                                                                      \
    if (!(condition)) [[unlikely]]                                                          \
      ::engine::CheckFailed(#condition, __FILE__, __LINE__, (message));                     \
  } while (false)
#else
#define LANEBEAT_CHECK(condition, message) \
  do {                                     \
    (void)sizeof(!(condition));            \
  } while (false)
#endif
