#pragma once
// The game itself: parses the command line (--headless, --frames, --script, ...) and runs the frame loop.

#include <string>
#include <vector>

namespace app {

int RunGame(const std::vector<std::string>& args);

}  // namespace app
