#pragma once
// ScriptRunner: runs an automation script (`--script FILE`), one step a line:
//   wait S                   S seconds of real time (frames × the fixed frame time), paused game or not
//   click PATH               taps the centre of the active button at PATH through the event system, as a
//                            finger would (down this frame, up the next); fails when the button is not
//                            interactable or something else lies on top of it
//   press LANE [S] / release LANE [S]  a lane (0–3 or left, down, up, right), as a lane key would; with S,
//                            at S seconds after the last frame's time (inside the next frame when S is
//                            less than its frame time; later ones wait for the frame that reaches them),
//                            judged at that moment; without S, at the next frame
//   key NAME                 a key tapped (SDL key names: Escape, Return, D, Left, AC Back, ...)
//   screenshot FILE          the current frame as PNG
//   dump FILE                the active object tree as JSON (SceneDump)
//   expect PATH text REGEX   the text at PATH contains a match of REGEX (ECMAScript syntax)
// Blank lines and lines starting with '#' are skipped. A PATH may be partial: its names must appear in
// order in the object's path, the last being the object itself (`Row0/btnPlay` finds
// `.../Row0/groupUnlock/btnPlay`); where several active objects match, the one drawn on top wins.
//
// Use: Load() once (a bad line fails before anything runs), then each frame call Step() before
// Engine::RunFrame until finished(); failed() with message() ("FILE:LINE: `step`: why") means exit 1.

#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

namespace app {

class ScriptRunner {
 public:
  // Reads and checks the script. False with message() naming the line and the problem.
  bool Load(const std::string& path);
  bool LoadText(std::string_view text, std::string sourceName = "script");

  // Runs the steps due this frame; steps that need frames to pass (wait, click) resume on later calls.
  void Step();
  [[nodiscard]] bool finished() const { return finished_; }
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] const std::string& message() const { return message_; }
  [[nodiscard]] size_t stepCount() const { return steps_.size(); }

  // The active object a (partial) path names, the top-drawn one where several match; nullptr if none.
  [[nodiscard]] static engine::Object* FindObject(std::string_view path);
  // Whether the names of `query` ("a/b/c") appear in order in `objectPath`, the last matching its end.
  [[nodiscard]] static bool PathMatches(std::string_view query, std::string_view objectPath);

 private:
  enum class Kind { Wait, Click, Press, Release, Key, Screenshot, Dump, Expect };
  struct ScriptStep {
    Kind kind;
    int line;
    std::string source;  // the line as written
    std::string arg;     // path, file or key name
    double seconds = 0;
    int lane = -1;
    double at = -1;  // press/release: seconds after the last frame, or -1
    int key = 0;
    std::regex pattern;
  };
  bool Parse(std::string_view line, int lineNumber, ScriptStep& out, std::string& why) const;
  // True when the step is done; false to resume next frame.
  bool Run(ScriptStep& step);
  bool Fail(const ScriptStep& step, const std::string& why);

  std::string sourceName_;
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  // Progress of the running step across frames.
  bool stepStarted_ = false;
  double waitUntil_ = 0;
  bool clickDown_ = false;  // the lift has been sent
  int64_t clickPointer_ = 0;
  double clickX_ = 0, clickY_ = 0;
  bool finished_ = false;
  bool failed_ = false;
  std::string message_;
};

}  // namespace app
