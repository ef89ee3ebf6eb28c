// lanebeat notifications [--data-dir DIR]: the pending local notifications, one a line:
// id, fire time (ISO 8601), channel id, text.

#include <cstdio>

#include "app/Command.h"
#include "app/GameRun.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/TrustedClock.h"

namespace {

// Gives back the exit status: 2 for an argument it does not know, before any stored data is
// touched, and 0 otherwise, even when nothing is pending and no line is printed.
int ListNotifications(const std::vector<std::string>& args) {
  std::string dataDir;
  for (size_t i = 0; i < args.size(); ++i) {
    // A trailing `--data-dir` with no value fails the bounds test and is reported as unknown too.
    // A value is consumed by the `++i` below.
    if (args[i] == "--data-dir" && i + 1 < args.size()) {
      dataDir = args[++i];
    } else {
      std::fprintf(stderr, "lanebeat notifications: unknown argument '%s' (usage: lanebeat notifications [--data-dir DIR])\n",
                   args[i].c_str());
      return 2;
    }
  }
  engine::RealTrustedClock clock;
  engine::DesktopLocalNotifications notifications(app::ResolveDataDir(dataDir), clock);
  for (const engine::LocalNotification& n : notifications.Pending(clock.Now())) {
    std::printf("%d  %s  %s  %s\n", n.id, engine::ToIso8601(n.fireTime).c_str(), n.channelId.c_str(), n.text.c_str());
  }
  return 0;
}

}  // namespace

app::Command app::NotificationsCommand() {
  return Command{"notifications", "the pending local notifications: id, fire time, channel, text", ListNotifications};
}
