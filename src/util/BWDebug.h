#pragma once
// The game's debug log facade. Every call writes nothing, whatever it is given: call sites may stay in
// shipped code without cost or output.

#include <string_view>

class BWDebug {
 public:
  template <class T>
  static void Log(const T&) {}
  template <class T>
  static void Log(const T&, std::string_view color) {
    (void)color;
  }
  template <class T>
  static void LogError(const T&) {}
  template <class T>
  static void LogWarning(const T&) {}
};
