#pragma once
// The game itself: parses the command line (--headless, --frames, --script, ...) and runs the frame loop.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct GameRunOptions {
  std::string dataDir;  // empty: the per-user folder
  bool headless = false;
  bool offline = false;
  int frames = -1;        // -1: not given
  double seconds = -1;    // -1: not given
  float fixedDt = 1.0f / 60;
  bool fixedDtGiven = false;
  std::string logFile;  // empty: DATA_DIR/lanebeat.log
  std::string script;   // --script FILE
  bool autoplay = false;
  // --mode/--song/--week/--diff: start that game at once, as the menus would. Empty mode: the menus.
  std::string mode;
  int song = -1;
  int week = -1;
  std::string diff;
  int windowWidth = 540, windowHeight = 960;
  bool fullscreen = false;
};

// False with `error` for an option it does not know or a value that is missing or wrong.
bool ParseGameRunOptions(const std::vector<std::string>& args, GameRunOptions& options, std::string& error);

// The per-user data folder: `requested` when given, else SDL's preference path for the app.
[[nodiscard]] std::string ResolveDataDir(const std::string& requested);

// Seams for the parts that come with their own work, held by the game's registry (app/RegisterGame.h). Each is
// optional; a run without them is headless.
struct GameRunSeams {
  // Plugs the window, input and renderer into `engine` for a windowed run; returns false if no window opened.
  std::function<bool(engine::Engine&, const GameRunOptions&)> openWindow;
  // Plugs the software renderer (and anything else a headless run draws with) into `engine`.
  std::function<void(engine::Engine&, const GameRunOptions&)> setupHeadless;
  // Called once a frame after the frame ran; returns false to end the run (the script runner uses it).
  std::function<bool(engine::Engine&)> afterFrame;
};

struct GameRegistry;

// The game with the content, commands and seams of `registry` (filled by RegisterGame), which outlives the run.
int RunGame(const std::vector<std::string>& args, const GameRegistry& registry);

}  // namespace app
