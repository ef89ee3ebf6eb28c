/*
 * Parses an automation script into steps and plays them against the running engine. Loading checks
 * every line up to the first bad one and keeps no steps if one is bad, so a script never runs
 * halfway into a syntax error. Step then runs steps in order within one frame until one asks for
 * another frame; that step's progress stays in the runner's fields until the next call. Clicks and
 * key steps are injected into the input system, while `click` and `expect` find their target
 * through FindObject.
 */
#include "app/ScriptRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>

#include "app/SceneDump.h"
#include "core/Lanes.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSpace.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/input/Input.h"
#include "engine/object/Engine.h"
#include "engine/render/Renderer.h"

namespace app {
namespace {

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits off the first word; `rest` is what follows it, trimmed.
std::string_view FirstWord(std::string_view s, std::string_view& rest) {
  s = Trim(s);
  size_t end = 0;
  while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
  // For `press left 0.2` this leaves `left 0.2`, which Parse splits again to get the lane and the
  // time.
  rest = Trim(s.substr(end));
  return s.substr(0, end);
}

// Empty names are dropped, so `/a//b/` gives `a` and `b`, and an empty path gives no names at all.
// The parts are views into `p`.
std::vector<std::string_view> SplitPath(std::string_view p) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    if (slash == std::string_view::npos) slash = p.size();
    if (slash > start) out.push_back(p.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

// A step as a message quotes it: a line of thousands of characters is cut to its start.
std::string Shown(std::string_view line) {
  constexpr size_t kShownLetters = 120;
  if (line.size() <= kShownLetters) return std::string(line);
  return std::string(line.substr(0, kShownLetters)) + "... (" + std::to_string(line.size()) + " characters)";
}

// std::regex compiles and matches by recursion, so a pattern nested deep enough overflows the stack, and
// counted repeats multiply its states; patterns are bounded well above what a script needs.
constexpr size_t kMaxPatternLetters = 1000;
constexpr size_t kMaxPatternDepth = 32;
// A count of 1000 is accepted, 1001 is refused.
constexpr size_t kMaxPatternRepeat = 1000;
// Counted with repeats multiplied out, so a short pattern can reach it.
constexpr size_t kMaxPatternStates = 20000;

// Why `pattern` is beyond those bounds; empty when it is within them. Syntax errors are left to std::regex.
std::string PatternTooBig(std::string_view pattern) {
  if (pattern.size() > kMaxPatternLetters)
    return "the pattern has " + std::to_string(pattern.size()) + " characters; at most " +
           std::to_string(kMaxPatternLetters) + " are allowed";
  // Each open group counts the states of what it holds; `last` is the size of the atom just read, which a
  // counted repeat multiplies.
  std::vector<size_t> groups{0};
  // Example: `(ab){3}` closes its group with 2 states, then the repeat takes `times` as 4 and adds
  // 2 * 3, giving 8.
  size_t last = 0;
  auto add = [&](size_t states) {
    groups.back() += states;
    last = states;
  };
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      // Skips the escaped character, so `\(` opens no group and `\{` starts no repeat.
      ++i;
      add(1);
    } else if (c == '[') {
      size_t j = i + 1;
      if (j < pattern.size() && pattern[j] == '^') ++j;
      if (j < pattern.size() && pattern[j] == ']') ++j;
      while (j < pattern.size() && pattern[j] != ']') j += pattern[j] == '\\' ? 2 : 1;
      // Jumps to the end of the bracket, which counts as one state whatever it lists; a `(` or `{`
      // inside it is plain text.
      i = j;
      add(1);
    } else if (c == '(') {
      groups.push_back(0);
      // The first entry stands for the pattern itself, so the number of open groups is one less
      // than the size.
      if (groups.size() - 1 > kMaxPatternDepth)
        return "the pattern nests groups more than " + std::to_string(kMaxPatternDepth) + " deep";
      last = 0;
    } else if (c == ')') {
      if (groups.size() == 1) return {};  // unbalanced: std::regex says so
      // An empty group still counts as one state, otherwise repeating it would cost nothing.
      const size_t inner = std::max<size_t>(groups.back(), 1);
      groups.pop_back();
      add(inner);
    } else if (c == '{') {
      size_t j = i + 1, low = 0, high = 0;
      bool digits = false, comma = false;
      for (; j < pattern.size() && pattern[j] != '}'; ++j) {
        const char d = pattern[j];
        if (d == ',' && !comma) {
          comma = true;
        } else if (d >= '0' && d <= '9') {
          digits = true;
          size_t& n = comma ? high : low;
          // Clamped to one above the limit at every digit, so a very long number cannot overflow
          // and is still seen as too large.
          n = std::min<size_t>(n * 10 + size_t(d - '0'), kMaxPatternRepeat + 1);
        } else {
          break;
        }
      }
      // Not a counted repeat, as in `{x}` or an unclosed `{`: the brace counts as one ordinary
      // atom and reading goes on just after it.
      if (j >= pattern.size() || pattern[j] != '}' || !digits) {
        add(1);
        continue;
      }
      // One more than the larger bound, so the estimate errs high; `{2,5}` gives 6, and `{2,}`
      // gives 3 because the missing upper bound stays 0.
      const size_t times = std::max(low, high) + 1;
      if (times > kMaxPatternRepeat + 1)
        return "a counted repeat in the pattern goes above " + std::to_string(kMaxPatternRepeat);
      groups.back() += last * (times - 1);
      last *= times;
      i = j;
    } else {
      add(1);
    }
    // Checked after each atom or repeat, not once at the end: no atom then enters a multiplication
    // with more than 20000 states, which keeps the product far from overflow.
    for (size_t g : groups) {
      if (g > kMaxPatternStates) return "the pattern repeats too much to be matched safely; write a simpler one";
    }
  }
  return {};
}

}  // namespace

// The last names must be equal; the others are matched greedily from the left. `Row0/btnPlay`
// against `List/Row0/groupUnlock/btnPlay` skips `List`, takes `Row0` and succeeds. Taking the
// earliest match is enough, since it leaves the most names for the rest. An empty query matches
// nothing.
bool ScriptRunner::PathMatches(std::string_view query, std::string_view objectPath) {
  std::vector<std::string_view> want = SplitPath(query), have = SplitPath(objectPath);
  if (want.empty() || have.empty() || want.back() != have.back()) return false;
  size_t h = 0;
  for (size_t w = 0; w + 1 < want.size(); ++w) {
    while (h + 1 < have.size() && have[h] != want[w]) ++h;
    // The final name is reserved for the query's last one, so `btnPlay/btnPlay` does not match
    // `Row0/btnPlay`.
    if (h + 1 >= have.size()) return false;
    ++h;
  }
  return true;
}

// Collects every active match first and works out the drawing order only when there is more than
// one, which spares the canvas walk in the usual case.
engine::Object* ScriptRunner::FindObject(std::string_view query) {
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine) return nullptr;
  std::vector<engine::Object*> matches;
  std::vector<engine::Scene*> scenes = engine->loadedScenes();
  scenes.push_back(&engine->persistentScene());
  // Hierarchy order, depth first.
  std::function<void(engine::Object&)> visit = [&](engine::Object& o) {
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    if (PathMatches(query, o.Path())) matches.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) visit(*o.GetChild(i));
  };
  for (engine::Scene* s : scenes) {
    for (size_t i = 0; i < s->rootCount(); ++i) visit(*s->GetRoot(i));
  }
  if (matches.size() <= 1) return matches.empty() ? nullptr : matches.front();
  // Several: the one drawn last is on top. Objects outside every canvas draw below the interface.
  std::unordered_map<const engine::Object*, int> rank;
  // The counter runs on from one canvas to the next, so any object of a later canvas outranks all
  // those of earlier ones.
  int next = 0;
  for (engine::Canvas* canvas : engine::Canvas::SortedCanvases()) {
    canvas->Walk([&](engine::Object& o, const engine::Canvas::NodeState&) { rank[&o] = next++; });
  }
  engine::Object* best = nullptr;
  // Below the -1 given to objects outside every canvas, so that one of those can still be chosen.
  int bestRank = -2;
  for (engine::Object* o : matches) {
    auto it = rank.find(o);
    int r = it == rank.end() ? -1 : it->second;
    // `>=` lets the later match in hierarchy order win a tie, which happens among objects outside
    // every canvas.
    if (r >= bestRank) best = o, bestRank = r;
  }
  return best;
}

bool ScriptRunner::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // Setting `finished_` along with `failed_` ends a caller's loop that waits only for
    // finished().
    failed_ = finished_ = true;
    message_ = path + ": cannot read the script (check the path given to --script)";
    return false;
  }
  std::stringstream ss;
  ss << file.rdbuf();
  return LoadText(ss.str(), path);
}

// Resets position, flags and message first, so one runner can load another script after a run.
bool ScriptRunner::LoadText(std::string_view text, std::string sourceName) {
  sourceName_ = std::move(sourceName);
  steps_.clear();
  next_ = 0;
  stepStarted_ = false;
  finished_ = failed_ = false;
  message_.clear();
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Trimming also drops the carriage return of a Windows line ending, which would otherwise
    // become part of a path or file name.
    std::string_view line = Trim(text.substr(start, end - start));
    // Counted before blank lines and remarks are skipped, so messages give the line number an
    // editor shows.
    ++lineNumber;
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    ScriptStep step;
    std::string why;
    if (!Parse(line, lineNumber, step, why)) {
      failed_ = finished_ = true;
      message_ = sourceName_ + ":" + std::to_string(lineNumber) + ": `" + Shown(line) + "`: " + why;
      steps_.clear();
      return false;
    }
    steps_.push_back(std::move(step));
  }
  // A script with only blank lines and remarks is done at once, without a call to Step.
  finished_ = steps_.empty();
  return true;
}

// Fills `out` for one trimmed, non-empty line, or returns false with the reason in `why`. Lane
// names, key names, numbers and patterns are all resolved here, so Run meets only values already
// checked.
bool ScriptRunner::Parse(std::string_view line, int lineNumber, ScriptStep& out, std::string& why) const {
  std::string_view rest;
  std::string_view word = FirstWord(line, rest);
  out.line = lineNumber;
  out.source = std::string(line);
  auto needArg = [&](const char* what) {
    if (!rest.empty()) return true;
    why = std::string("needs ") + what;
    return false;
  };
  if (word == "wait") {
    if (!needArg("a number of seconds, e.g. `wait 1.5`")) return false;
    std::string s(rest);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // Trailing text such as `1.5s` stops before the terminator and is refused. `!(v >= 0)` catches
    // NaN as well as negatives, and the upper bound catches infinity.
    if (end == s.c_str() || *end != '\0' || !(v >= 0) || v > 1e7) {
      why = "'" + s + "' is not a number of seconds (0 or more)";
      return false;
    }
    out.kind = Kind::Wait;
    out.seconds = v;
    return true;
  }
  if (word == "click") {
    if (!needArg("an object path, e.g. `click MainScreen/btnPlay`")) return false;
    out.kind = Kind::Click;
    out.arg = std::string(rest);
    return true;
  }
  if (word == "press" || word == "release") {
    if (!needArg("a lane: 0-3 or left, down, up, right")) return false;
    std::string_view when;
    const std::string_view laneWord = FirstWord(rest, when);
    out.lane = lanes::FromName(laneWord);
    if (out.lane < 0) {
      why = "'" + std::string(laneWord) + "' is no lane; use 0-3 or left, down, up, right";
      return false;
    }
    // Without a time, `at` keeps its -1, which Run takes as "no time given"; 0 is a real time and
    // could not serve as that mark.
    if (!when.empty()) {
      std::string s(when);
      char* end = nullptr;
      const double v = std::strtod(s.c_str(), &end);
      if (end == s.c_str() || *end != '\0' || !(v >= 0) || v > 1e7) {
        why = "'" + s + "' is not a time in seconds after the last frame (0 or more)";
        return false;
      }
      out.at = v;
    }
    out.kind = word == "press" ? Kind::Press : Kind::Release;
    return true;
  }
  if (word == "key") {
    if (!needArg("a key name, e.g. `key Escape`")) return false;
    SDL_Keycode k = engine::Input::KeyFromName(rest);
    if (k == SDLK_UNKNOWN) {
      why = "'" + std::string(rest) + "' is no key name SDL knows (try Escape, Return, Tab, D, Left, AC Back)";
      return false;
    }
    out.kind = Kind::Key;
    out.key = int(k);
    out.arg = std::string(rest);
    return true;
  }
  if (word == "screenshot" || word == "dump") {
    if (!needArg("a file name")) return false;
    out.kind = word == "screenshot" ? Kind::Screenshot : Kind::Dump;
    out.arg = std::string(rest);
    return true;
  }
  if (word == "expect") {
    std::string_view afterPath;
    // The path ends at the first space here, whereas `click` takes the rest of the line, so a name
    // containing spaces works only there.
    std::string_view path = FirstWord(rest, afterPath);
    std::string_view pattern;
    std::string_view what = FirstWord(afterPath, pattern);
    if (path.empty() || what != "text") {
      why = "write it as `expect PATH text REGEX`";
      return false;
    }
    // Must come before the regex is built, since building it is already where deep nesting could
    // overflow the stack.
    if (const std::string tooBig = PatternTooBig(pattern); !tooBig.empty()) {
      why = tooBig;
      return false;
    }
    try {
      out.pattern = std::regex(std::string(pattern), std::regex::ECMAScript);
    } catch (const std::regex_error& e) {
      why = "'" + std::string(pattern) + "' is not a valid regular expression (" + e.what() + ")";
      return false;
    }
    out.kind = Kind::Expect;
    out.arg = std::string(path);
    out.source = std::string(line);
    return true;
  }
  why = "unknown step '" + std::string(word) +
        "'; steps are wait, click, press, release, key, screenshot, dump, expect";
  return false;
}

// Returns true so that Run can return it directly: the step counts as over, and Step then sees
// `failed_` and stops.
bool ScriptRunner::Fail(const ScriptStep& step, const std::string& why) {
  failed_ = finished_ = true;
  message_ = sourceName_ + ":" + std::to_string(step.line) + ": `" + Shown(step.source) + "`: " + why;
  return true;
}

// Several steps may run in one call: after `key Escape`, a following `wait 0.5` starts in the same
// frame.
void ScriptRunner::Step() {
  while (!finished_ && next_ < steps_.size()) {
    if (!Run(steps_[next_])) return;  // resumes next frame
    // Cleared before the next step runs, since Run tells a fresh step from a resumed one by this
    // flag.
    stepStarted_ = false;
    if (failed_) return;
    ++next_;
  }
  if (next_ >= steps_.size()) finished_ = true;
}

bool ScriptRunner::Run(ScriptStep& step) {
  const bool first = !stepStarted_;
  stepStarted_ = true;
  engine::Input* input = engine::Input::Current();
  switch (step.kind) {
    case Kind::Wait:
      // The deadline is fixed on the first call only; setting it again each frame would push it
      // ahead forever. `wait 0.05` begun at 2.0 ends on the first call at or after 2.05.
      if (first) waitUntil_ = engine::Time::Current().unscaledTime + step.seconds;
      // Half a microsecond of slack so that frame sums like 60 × 1/60 end the wait on time.
      return engine::Time::Current().unscaledTime + 5e-7 >= waitUntil_;

    // Takes three calls: the first makes all the checks and sends the finger down, the second
    // sends the lift, the third ends the step.
    case Kind::Click: {
      if (!first) {
        // The finger went down last frame and lifts this one; the step ends once the lift has been handled,
        // so the next step sees what the click did.
        if (clickDown_) {
          clickDown_ = false;
          return true;
        }
        clickDown_ = true;
        engine::InputEvent up;
        up.type = engine::InputEvent::Type::PointerUp;
        up.pointerId = clickPointer_;
        // The stored point is used, not a new lookup, so the lift lands where the press did even
        // if the button has moved or gone.
        up.position = {float(clickX_), float(clickY_)};
        input->Inject(up);
        return false;
      }
      clickDown_ = false;
      if (!input) return Fail(step, "no input system is running");
      engine::Object* o = FindObject(step.arg);
      if (!o) return Fail(step, "no active object matches '" + step.arg + "'");
      auto* button = o->GetComponent<engine::Button>();
      if (!button || !button->isActiveAndEnabled()) return Fail(step, "'" + o->Path() + "' is not a button");
      if (!button->IsInteractable()) return Fail(step, "the button '" + o->Path() + "' is not interactable");
      auto* rt = o->GetComponent<engine::RectTransform>();
      if (!rt) return Fail(step, "'" + o->Path() + "' has no rectangle to tap");
      engine::Vec2 centre = rt->CanvasCenter();
      engine::EventSystem* events = engine::EventSystem::Current();
      if (!events) return Fail(step, "no event system is running");
      engine::Graphic* top = events->RaycastTop(centre);
      if (!top) return Fail(step, "nothing at the centre of '" + o->Path() + "' takes the pointer");
      // What a finger there would press: the nearest button (or other pressable element) above the hit.
      engine::Object* hit = &top->object();
      engine::Component* pressed = nullptr;
      // The hit is often a label or picture inside the button, so the search climbs through the
      // parents. Disabled handlers are passed over.
      for (engine::Object* p = hit; p && !pressed; p = p->parent()) {
        for (const auto& c : p->components()) {
          if (!c->isDestroyed() && c->enabled() &&
              (dynamic_cast<engine::PointerDownHandler*>(c.get()) ||
               dynamic_cast<engine::PointerClickHandler*>(c.get()))) {
            pressed = c.get();
            break;
          }
        }
      }
      if (pressed != button) {
        // With no pressable element above the hit, the hit object itself is named as the cover.
        engine::Object* cover = pressed ? &pressed->object() : hit;
        return Fail(step, "'" + cover->Path() + "' lies on top of '" + o->Path() + "'");
      }
      // The raycast works in canvas coordinates but injected events carry screen positions, hence
      // the conversion.
      engine::Vec2 screen = engine::canvas_space::CanvasToScreenPoint(centre);
      clickX_ = screen.x, clickY_ = screen.y;
      clickPointer_ = 1'000'000 + int64_t(step.line);
      engine::InputEvent down;
      down.type = engine::InputEvent::Type::PointerDown;
      down.pointerId = clickPointer_;
      down.position = screen;
      input->Inject(down);
      return false;
    }

    case Kind::Press:
    case Kind::Release:
      if (!input) return Fail(step, "no input system is running");
      // `press left 0.005` run when the last frame's time is 3.0 is stamped 3.005.
      input->InjectLane(step.lane, step.kind == Kind::Press,
                        step.at >= 0 ? engine::Time::Current().unscaledTime + step.at : -1);
      return true;

    case Kind::Key:
      if (!input) return Fail(step, "no input system is running");
      // Both halves go in during one call, with no frame between them, unlike a click.
      input->InjectKey(SDL_Keycode(step.key), true);
      input->InjectKey(SDL_Keycode(step.key), false);
      return true;

    case Kind::Screenshot: {
      engine::Renderer* r = engine::Renderer::Current();
      if (!r) return Fail(step, "no renderer is running to take a screenshot");
      if (!r->SaveScreenshot(step.arg)) return Fail(step, "could not write '" + step.arg + "' (see the log)");
      return true;
    }

    case Kind::Dump: {
      std::string error;
      if (!SceneDump::Write(step.arg, error)) return Fail(step, error);
      return true;
    }

    case Kind::Expect: {
      engine::Object* o = FindObject(step.arg);
      if (!o) return Fail(step, "no active object matches '" + step.arg + "'");
      auto* text = o->GetComponent<engine::Text>();
      if (!text) return Fail(step, "'" + o->Path() + "' has no text");
      bool matched = false;
      try {
        // Searches for a match anywhere, so `1[0-9]` accepts "Score 12"; a script that means the
        // whole text needs `^` and `$`.
        matched = std::regex_search(text->text, step.pattern);
      } catch (const std::regex_error& e) {
        // A pattern that compiled may still throw while matching, when it grows too complex; that
        // fails the step instead of ending the program.
        return Fail(step, std::string("the pattern could not be matched (") + e.what() + ")");
      }
      if (!matched) {
        return Fail(step, "the text of '" + o->Path() + "' is \"" + text->text + "\", which does not match");
      }
      return true;
    }
  }
  return true;
}

}  // namespace app
