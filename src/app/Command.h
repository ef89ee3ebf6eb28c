#pragma once
// Sub-commands of the lanebeat program ("lanebeat content validate DIR", ...). Each lives in its own file in
// src/app/ and is registered by RegisterGame (app/RegisterGame.h); main() dispatches on the first argument.

#include <functional>
#include <string>
#include <vector>

namespace scenes {
struct GameContent;
}

namespace app {

struct Command {
  std::string name;     // the first argument: "content", "audio", "gallery", ...
  std::string summary;  // one line for --help
  // args: everything after the name. Returns the process exit code.
  std::function<int(const std::vector<std::string>& args)> run;
};

[[nodiscard]] Command AnalyticsCommand();
[[nodiscard]] Command AudioCommand();
[[nodiscard]] Command ContentCommand();
// Draws the gallery pages of `content`, which must outlive the command.
[[nodiscard]] Command GalleryCommand(const scenes::GameContent& content);
[[nodiscard]] Command NotificationsCommand();
[[nodiscard]] Command UiDemoCommand();

}  // namespace app
