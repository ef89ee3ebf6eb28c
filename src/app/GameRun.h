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

// Seams for the parts that come with their own work, given to one run. Each is optional; a run without them is
// headless.
struct GameRunSeams {
  // Plugs the window, input and renderer into `engine` for a windowed run; returns false if no window opened.
  std::function<bool(engine::Engine&, const GameRunOptions&)> openWindow;
  // Plugs the software renderer (and anything else a headless run draws with) into `engine`.
  std::function<void(engine::Engine&, const GameRunOptions&)> setupHeadless;
  // Called once a frame after the frame ran; returns false to end the run (the benches use it).
  std::function<bool(engine::Engine&)> afterFrame;
};

// The game's window and headless seams: the renderer (window or software surface) with the game's art, and an
// input system when none is running yet. What they make lasts until the next run set up with the same seams.
[[nodiscard]] GameRunSeams RenderSeams();
// With LANEBEAT_FRAME_LOG naming a file, adds the frame log (the windowed bench's record) after the frame seam
// `seams` already has; without the variable it adds nothing.
void AddFrameLog(GameRunSeams& seams);

// Runs the game the command line asks for with `seams`; the process exit code.
int RunGame(const std::vector<std::string>& args, const GameRunSeams& seams);

}  // namespace app
