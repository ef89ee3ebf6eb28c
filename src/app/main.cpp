// lanebeat: the game, and its sub-commands (see src/app/Command.h).

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/RegisterGame.h"
#include "engine/platform/WebSupport.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args =
      engine::platform::ProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
  // The whole game, registered here; the run and the commands read it from this one object.
  app::GameRegistry registry;
  app::RegisterGame(registry);
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    for (const app::Command& c : registry.commands) {
      if (c.name == args[0]) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    std::fprintf(stderr, "lanebeat: unknown command '%s' (try --help)\n", args[0].c_str());
    return 2;
  }
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("usage: lanebeat [options]        play (see README for the options)\n");
    for (const app::Command& c : registry.commands)
      std::printf("       lanebeat %-16s %s\n", c.name.c_str(), c.summary.c_str());
    return 0;
  }
  return app::RunGame(args, registry);
}
