/*
 * Swaps the engine's log sink for one that copies each line into a vector and puts the earlier
 * sink back on destruction, so nested captures must end in reverse order.
 */
#pragma once
// Collects the engine log lines written while it lives.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/Log.h"

class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::log::SetSink([this](engine::log::Level level, std::string_view line) {
      lines.push_back({level, std::string(line)});
    });
  }
  ~LogCapture() { engine::log::SetSink(std::move(previous_)); }
  // The installed sink holds this object's address, so a copy would share one sink and restore it
  // twice.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::log::Level level;
    std::string text;
  };
  std::vector<Line> lines;

  [[nodiscard]] int Count(std::string_view text) const {
    return int(std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; }));
  }
  [[nodiscard]] std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
  }

 private:
  engine::log::Sink previous_;
};
