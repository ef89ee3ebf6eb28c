#include "engine/input/Input.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

#include "engine/input/InputTime.h"
#include "engine/object/Time.h"

#include "engine/object/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

Input* gCurrent = nullptr;

bool Contains(const std::vector<SDL_Keycode>& v, SDL_Keycode k) { return std::find(v.begin(), v.end(), k) != v.end(); }

void Erase(std::vector<SDL_Keycode>& v, SDL_Keycode k) { v.erase(std::remove(v.begin(), v.end(), k), v.end()); }

// Window points → the game picture's pixels (the renderer knows where the picture sits in the window).
Vec2 WindowToScreen(Vec2 point) {
  Renderer* r = Renderer::Current();
  return r ? r->WindowToScreen(point) : point;
}

// Touches arrive as fractions of the window.
Vec2 FingerToScreen(Vec2 fraction) {
  Renderer* r = Renderer::Current();
  return r ? r->NormalizedToScreen(fraction) : Vec2{fraction.x * 1080, fraction.y * 1920};
}

// The run's real time. An input system driven with no engine (a tool, a test of the input alone) has no run
// clock: its frames all stand at 0, so events stamped later wait and the rest are delivered at 0.
double RunClockNow() {
  const Time* clock = Time::TryCurrent();
  return clock ? clock->unscaledTime : 0.0;
}

}  // namespace

Input::Input(bool useSdl) : useSdl_(useSdl) {
  previous_ = gCurrent;
  gCurrent = this;
  queue_.reserve(64);
  delivering_.reserve(64);
  if (useSdl_) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      log::Error(std::string("[Input] cannot read input events: ") + SDL_GetError());
    }
    // The X server's event times come with the raw events.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // Without controllers the keyboard, mouse and touches still work.
    gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!gamepads_) log::Warning(std::string("[Input] game controllers unavailable: ") + SDL_GetError());
  }
}

Input::~Input() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (useSdl_) {
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  if (gCurrent == this) gCurrent = previous_;
}

Input* Input::Current() { return gCurrent; }

int Input::LaneOfKey(SDL_Keycode key) { return LaneKeyMap{}.LaneOfKey(key); }

int Input::LaneOfGamepadButton(int button) { return LaneKeyMap{}.LaneOfButton(button); }

void Input::SetLaneMap(const LaneKeyMap& map) {
  // A lane held by a key that the new map moves elsewhere would never see its key go up.
  for (int lane = 0; lane < 4; ++lane) {
    auto& holders = laneHolders_[lane];
    for (size_t i = holders.size(); i-- > 0;) {
      const int64_t id = holders[i];
      bool stale = false;
      if (id <= kKeyLanePointer) stale = map.LaneOfKey(SDL_Keycode(kKeyLanePointer - id)) != lane;
      else if (id <= kGamepadLanePointer && id > kGamepadLanePointer - SDL_CONTROLLER_BUTTON_MAX) {
        stale = map.LaneOfButton(int(kGamepadLanePointer - id)) != lane;
      }
      if (!stale) continue;
      holders.erase(holders.begin() + std::ptrdiff_t(i));
      onLaneUp.Dispatch(lane, id);
    }
  }
  laneMap_ = map;
}

void Input::CaptureNextPress(std::function<void(SDL_Keycode key, int button)> capture) {
  capture_ = std::move(capture);
}

SDL_Keycode Input::KeyFromName(std::string_view name) {
  return SDL_GetKeyFromName(std::string(name).c_str());
}

void Input::Inject(const InputEvent& event) { queue_.push_back(event); }

void Input::InjectKey(SDL_Keycode key, bool down) {
  InputEvent e;
  e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  e.key = key;
  queue_.push_back(e);
}

void Input::InjectLane(int lane, bool down, double time) {
  InputEvent e;
  e.type = down ? InputEvent::Type::LaneDown : InputEvent::Type::LaneUp;
  e.lane = lane;
  e.pointerId = kScriptLanePointer - lane;
  e.time = time;
  queue_.push_back(e);
}

void Input::PollEvents() {
  if (!useSdl_) return;
  pollRealTime_ = RunClockNow();
  pollCounter_ = SDL_GetPerformanceCounter();
  pollTicks_ = SDL_GetTicks();
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

double Input::EventTime(const SDL_Event& e) const {
  const double frequency = double(SDL_GetPerformanceFrequency());
  // How long before the poll it happened, in seconds, never negative and never more than a second.
  double age = 0;
  if (pendingXTimeSet_) {
    // The X server stamps events with its CLOCK_MONOTONIC in ms; SDL's performance counter on Linux is the
    // same clock. Another clock (a remote server) shows as an age beyond a second and is not used.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint32_t nowMs = uint32_t(int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
    const uint32_t ageMs = nowMs - pendingXTime_;
    const double sincePoll = double(SDL_GetPerformanceCounter() - pollCounter_) / frequency;
    // The server's ms are whole: the event lies half a ms after its stamp on average.
    if (ageMs < 1000) age = std::max(0.0, double(ageMs) / 1000.0 - 0.0005 - sincePoll);
  } else {
    const uint32_t ageMs = pollTicks_ - e.common.timestamp;
    if (ageMs < 1000) age = double(ageMs) / 1000.0;
  }
  return pollRealTime_ - age;
}

void Input::Translate(const SDL_Event& e) {
  InputEvent out;
  if (e.type == SDL_SYSWMEVENT) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const SDL_SysWMmsg* msg = e.syswm.msg;
    if (msg && msg->subsystem == SDL_SYSWM_X11) {
      const XEvent& x = msg->msg.x11.event;
      switch (x.type) {
        case KeyPress: case KeyRelease: pendingXTime_ = uint32_t(x.xkey.time), pendingXTimeSet_ = true; break;
        case ButtonPress: case ButtonRelease: pendingXTime_ = uint32_t(x.xbutton.time), pendingXTimeSet_ = true; break;
        default: break;
      }
    }
#endif
    return;
  }
  out.time = EventTime(e);
  // An X time belongs to the one SDL event that follows its raw event.
  pendingXTimeSet_ = false;
  switch (e.type) {
    case SDL_QUIT:
      if (Engine* engine = Engine::TryCurrent()) engine->RequestQuit();
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      if (Engine* engine = Engine::TryCurrent()) engine->SendApplicationPause(true);
      return;
    case SDL_WINDOWEVENT:
      // On the desktop, losing focus or being minimised counts as going to the background. Repeats are harmless.
      if (Engine* engine = Engine::TryCurrent()) {
        const auto ev = e.window.event;
        if (ev == SDL_WINDOWEVENT_FOCUS_LOST || ev == SDL_WINDOWEVENT_MINIMIZED) engine->SendApplicationPause(true);
        if (ev == SDL_WINDOWEVENT_FOCUS_GAINED || ev == SDL_WINDOWEVENT_RESTORED) engine->SendApplicationPause(false);
      }
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      if (Engine* engine = Engine::TryCurrent()) engine->SendApplicationPause(false);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
      out.pointerId = kMousePointer;
      out.position = WindowToScreen({float(e.button.x), float(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      out.type = InputEvent::Type::PointerMove;
      out.pointerId = kMousePointer;
      out.position = WindowToScreen({float(e.motion.x), float(e.motion.y)});
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      out.type = InputEvent::Type::Wheel;
      out.pointerId = kMousePointer;
      out.position = mousePosition_;
      out.wheel = {e.wheel.preciseX, e.wheel.preciseY};
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      out.type = e.type == SDL_FINGERDOWN   ? InputEvent::Type::PointerDown
                 : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                          : InputEvent::Type::PointerMove;
      // Finger ids are unique only per touch device: fold the device in.
      out.pointerId = int64_t(e.tfinger.fingerId & 0xffffffff) + (int64_t(e.tfinger.touchId & 0xff) << 32);
      out.position = FingerToScreen({e.tfinger.x, e.tfinger.y});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;
      out.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      out.key = e.key.keysym.sym;
      if (out.key == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT)) out.lane = -2;  // marks Shift+Tab
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          controllers_.erase(it);
          break;
        }
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const int button = e.cbutton.button;
      if (button == SDL_CONTROLLER_BUTTON_START || button == SDL_CONTROLLER_BUTTON_BACK) {
        if (down) {
          out.type = InputEvent::Type::KeyDown;
          out.key = SDLK_AC_BACK;
          queue_.push_back(out);
          out.type = InputEvent::Type::KeyUp;  // a tap: the button itself is no key anyone holds
          queue_.push_back(out);
        }
        return;
      }
      // Mapped to a lane when delivered, with the map in use then.
      out.type = down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
      out.button = button;
      out.pointerId = kGamepadLanePointer - button;
      break;
    }
    default:
      return;
  }
  queue_.push_back(out);
}

void Input::DispatchInput() {
  down_.clear();
  up_.clear();
  // Handlers may inject more events; those wait for the next frame. So do events whose time has not come.
  const double now = RunClockNow();
  delivering_.clear();
  size_t kept = 0;
  for (InputEvent& e : queue_) {
    if (e.time > now + 1e-9) {
      queue_[kept++] = e;
      continue;
    }
    if (e.time < 0) e.time = now;
    delivering_.push_back(e);
  }
  queue_.resize(kept);
  // In time order, ties in arrival order. A frame brings a handful of events, mostly in order already, so an
  // insertion sort does it without std::stable_sort's scratch buffer (a heap block every frame with input).
  for (size_t i = 1; i < delivering_.size(); ++i) {
    for (size_t j = i; j > 0 && delivering_[j].time < delivering_[j - 1].time; --j) std::swap(delivering_[j], delivering_[j - 1]);
  }
  for (const InputEvent& e : delivering_) Deliver(e);
  delivering_.clear();
}

void Input::Deliver(const InputEvent& e) {
  using T = InputEvent::Type;
  const InputTime::Scope at(e.time);
  switch (e.type) {
    case T::PointerDown:
    case T::PointerMove:
    case T::PointerUp:
    case T::Wheel:
      if (e.pointerId == kMousePointer) mousePosition_ = e.position;
      if (e.type == T::PointerDown) lastDevice_ = Device::Pointer;
      onPointer.Dispatch(e);
      return;
    case T::KeyDown: {
      if (Contains(held_, e.key)) return;
      held_.push_back(e.key);
      down_.push_back(e.key);
      if (e.key != SDLK_AC_BACK) lastDevice_ = Device::Keyboard;
      if (capture_) {
        auto capture = std::move(capture_);
        capture_ = nullptr;
        capture(e.key, -1);
        return;
      }
      if (e.key == SDLK_ESCAPE || e.key == SDLK_AC_BACK) onPause.Dispatch();
      else if (e.key == SDLK_TAB) onNavigate.Dispatch(e.lane == -2 ? -1 : 1);
      else if (e.key == SDLK_RETURN || e.key == SDLK_KP_ENTER) onSubmit.Dispatch();
      int lane = laneMap_.LaneOfKey(e.key);
      if (lane >= 0) {
        laneHolders_[lane].push_back(kKeyLanePointer - e.key);
        onLaneDown.Dispatch(lane, kKeyLanePointer - e.key);
      }
      // Up and Down are lanes in play and move through menus elsewhere; the event system picks.
      if (e.key == SDLK_UP) onNavigate.Dispatch(-1);
      if (e.key == SDLK_DOWN) onNavigate.Dispatch(1);
      return;
    }
    case T::KeyUp: {
      if (!Contains(held_, e.key)) return;
      Erase(held_, e.key);
      up_.push_back(e.key);
      // The lane it holds, if any: the map may have changed since it went down.
      for (int lane = 0; lane < 4; ++lane) {
        auto& holders = laneHolders_[lane];
        auto it = std::find(holders.begin(), holders.end(), kKeyLanePointer - e.key);
        if (it == holders.end()) continue;
        holders.erase(it);
        onLaneUp.Dispatch(lane, kKeyLanePointer - e.key);
      }
      return;
    }
    case T::ButtonDown:
    case T::ButtonUp: {
      if (e.type == T::ButtonDown) {
        lastDevice_ = Device::Gamepad;
        if (capture_) {
          auto capture = std::move(capture_);
          capture_ = nullptr;
          capture(SDLK_UNKNOWN, e.button);
          return;
        }
        const int lane = laneMap_.LaneOfButton(e.button);
        if (lane < 0) return;
        auto& holders = laneHolders_[lane];
        if (std::find(holders.begin(), holders.end(), e.pointerId) != holders.end()) return;
        holders.push_back(e.pointerId);
        onLaneDown.Dispatch(lane, e.pointerId);
      } else {
        for (int lane = 0; lane < 4; ++lane) {
          auto& holders = laneHolders_[lane];
          auto it = std::find(holders.begin(), holders.end(), e.pointerId);
          if (it == holders.end()) continue;
          holders.erase(it);
          onLaneUp.Dispatch(lane, e.pointerId);
        }
      }
      return;
    }
    case T::LaneDown:
    case T::LaneUp: {
      if (e.lane < 0 || e.lane > 3) return;
      auto& holders = laneHolders_[e.lane];
      bool held = std::find(holders.begin(), holders.end(), e.pointerId) != holders.end();
      if (e.type == T::LaneDown) {
        if (held) return;
        holders.push_back(e.pointerId);
        onLaneDown.Dispatch(e.lane, e.pointerId);
      } else {
        if (!held) return;
        holders.erase(std::remove(holders.begin(), holders.end(), e.pointerId), holders.end());
        onLaneUp.Dispatch(e.lane, e.pointerId);
      }
      return;
    }
  }
}

bool Input::GetKey(SDL_Keycode key) const { return Contains(held_, key); }
bool Input::GetKeyDown(SDL_Keycode key) const { return Contains(down_, key); }
bool Input::GetKeyUp(SDL_Keycode key) const { return Contains(up_, key); }

bool Input::IsLaneHeld(int lane) const { return lane >= 0 && lane < 4 && !laneHolders_[lane].empty(); }

}  // namespace engine
