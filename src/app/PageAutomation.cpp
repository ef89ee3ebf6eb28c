// The browser build's automation hooks, called from the page by a browser driver (the browser test and the
// benchmarks): the object tree as the script runner's `dump` writes it, and where on the canvas the button at a
// path lies, so the driver can tap it with real touch events. The desktop has --script for the same.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/SceneDump.h"
#include "app/ScriptRunner.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasSpace.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/object/Object.h"

namespace {

std::string& Reply() {
  static std::string reply;
  return reply;
}

}  // namespace

extern "C" {

// {"frame": N, "gameTime": T, "objects": [...]}, as `dump` writes it.
EMSCRIPTEN_KEEPALIVE const char* lanebeat_dump() {
  Reply() = app::SceneDump::Build().dump();
  return Reply().c_str();
}

// {"path": ..., "x": X, "y": Y} with the centre of the active object at (partial) `path` in the canvas's drawing
// pixels (origin top left), or {"error": ...}.
EMSCRIPTEN_KEEPALIVE const char* lanebeat_locate(const char* path) {
  nlohmann::json reply;
  engine::Object* o = app::ScriptRunner::FindObject(path ? path : "");
  auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  if (!o) {
    reply["error"] = std::string("no active object matches '") + (path ? path : "") + "'";
  } else if (!rt) {
    reply["error"] = "'" + o->Path() + "' has no rectangle";
  } else {
    const engine::Vec2 screen = engine::canvas_space::CanvasToScreenPoint(rt->CanvasCenter());
    reply["path"] = o->Path();
    reply["x"] = screen.x;
    reply["y"] = screen.y;
  }
  Reply() = reply.dump();
  return Reply().c_str();
}

// The four lane buttons, "1" for each one held down now (by a finger, a key or autoplay), "-" where the play
// field has no button, e.g. "1001".
EMSCRIPTEN_KEEPALIVE const char* lanebeat_lanes_pressed() {
  std::string lanes;
  engine::EventSystem* events = engine::EventSystem::Current();
  for (int lane = 0; lane < 4; ++lane) {
    engine::Button* b = events ? events->laneButton(lane) : nullptr;
    lanes += !b ? '-' : b->isPressed() ? '1' : '0';
  }
  Reply() = lanes;
  return Reply().c_str();
}

}  // extern "C"

#endif
