#pragma once
// The engine's plain-text log. Lines go to stderr and, when set, to a log file; tests can capture them.

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

// A sink receives every line after it is written to stderr/file. Returns the previous sink.
using Sink = std::function<void(Level, std::string_view)>;
Sink SetSink(Sink sink);

// Write to this file as well (appending); empty path stops file output.
bool SetFile(const std::string& path);
// Whether lines also go to stderr (on by default).
void SetEcho(bool echo);

void Write(Level level, std::string_view line);
inline void Info(std::string_view line) { Write(Level::Info, line); }
inline void Warning(std::string_view line) { Write(Level::Warning, line); }
inline void Error(std::string_view line) { Write(Level::Error, line); }

}  // namespace engine::log
