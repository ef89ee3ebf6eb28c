#pragma once
// Sub-commands of the lanebeat program ("lanebeat content validate DIR", ...). Each lives in its own file in
// src/app/ and registers itself with a static LANEBEAT_COMMAND; main() dispatches on the first argument.

#include <functional>
#include <string>
#include <vector>

namespace app {

struct Command {
  std::string name;     // the first argument: "content", "audio", "gallery", ...
  std::string summary;  // one line for --help
  // args: everything after the name. Returns the process exit code.
  std::function<int(const std::vector<std::string>& args)> run;
};

std::vector<Command>& Commands();

struct CommandRegistration {
  explicit CommandRegistration(Command command) { Commands().push_back(std::move(command)); }
};

}  // namespace app

#define LANEBEAT_COMMAND_CONCAT2(a, b) a##b
#define LANEBEAT_COMMAND_CONCAT(a, b) LANEBEAT_COMMAND_CONCAT2(a, b)
// LANEBEAT_COMMAND({"content", "checks and builds content", [](const auto& args) { ... }});
#define LANEBEAT_COMMAND(...) \
  static ::app::CommandRegistration LANEBEAT_COMMAND_CONCAT(lanebeatCommand_, __LINE__)(::app::Command __VA_ARGS__)
