#include "app/GameRun.h"

#include <cstdio>
#include <cstdlib>

#include "engine/object/Engine.h"

namespace app {

int RunGame(const std::vector<std::string>& args) {
  int frames = 60;
  float dt = 1.0f / 60;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--frames" && i + 1 < args.size()) frames = std::atoi(args[++i].c_str());
    else if (args[i] == "--fixed-dt" && i + 1 < args.size()) dt = float(std::atof(args[++i].c_str()));
  }
  engine::Engine engine;
  for (int i = 0; i < frames; ++i) engine.RunFrame(dt);
  std::printf("lanebeat: %lld frames\n", static_cast<long long>(engine::Time::frameCount));
  return 0;
}

}  // namespace app
