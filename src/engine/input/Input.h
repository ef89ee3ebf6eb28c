#pragma once
// Input: keyboard, mouse, multi-touch and gamepad through SDL, or events injected by a script (headless).
//
// The platform step turns SDL events into a queue; the input-dispatch step of the frame delivers the queue:
// pointers to onPointer (the event system listens), lane keys and buttons to onLaneDown/onLaneUp, Escape,
// Back and the gamepad's Start/Back to onPause, Tab/Up/Down and Return to menu navigation. SDL's synthetic
// mouse events from touches (and touches from the mouse) are turned off, so a finger never counts twice.
//
// Lanes 0..3 (Left, Down, Up, Right): keys D F J K and the arrow keys; gamepad X A Y B and the d-pad.
//
// Every event carries its own time (seconds on the Time::Current().unscaledTime axis), which InputTime::Current()
// gives its handlers. From SDL: on X11 the X server's own event time (taken when the server got the input,
// 1 ms resolution, through SDL's window-manager events), elsewhere SDL's event timestamp (1 ms, taken when
// SDL queued the event; on Android that is as the system hands the touch over); either is mapped onto the
// frame clock through SDL_GetPerformanceCounter read at the poll. An event without a time (injected) counts
// at the frame that delivers it; an injected event with a later time waits for the frame that reaches it.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/event/Relay.h"
#include "engine/input/LaneKeyMap.h"
#include "engine/object/Engine.h"
#include "engine/object/Math.h"

namespace engine {

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, LaneDown, LaneUp, ButtonDown, ButtonUp };
  Type type = Type::PointerDown;
  int64_t pointerId = 0;  // pointers; for lanes, which key, button or script pressed it
  Vec2 position{};        // screen pixels (render output), origin top-left
  Vec2 wheel{};           // lines, y up
  SDL_Keycode key = SDLK_UNKNOWN;
  int lane = -1;
  int button = -1;  // ButtonDown/ButtonUp: the gamepad button
  // When it happened (Time::Current().unscaledTime axis); negative: at the frame that delivers it.
  double time = -1;
};

class Input : public EngineSystem {
 public:
  // With `useSdl`, reads SDL's event queue (and opens game controllers); without it only injected events
  // arrive (headless runs and tests). Becomes the current input system.
  explicit Input(bool useSdl);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  [[nodiscard]] static Input* Current();

  // Queues an event for the next input dispatch (the scripted source).
  void Inject(const InputEvent& event);
  void InjectKey(SDL_Keycode key, bool down);
  // A lane pressed or released by a script (its own pointer id per lane); `time` as InputEvent::time.
  void InjectLane(int lane, bool down, double time = -1);

  void PollEvents() override;
  void DispatchInput() override;

  // ---- state as of this frame's dispatch ----
  [[nodiscard]] bool GetKey(SDL_Keycode key) const;
  [[nodiscard]] bool GetKeyDown(SDL_Keycode key) const;
  [[nodiscard]] bool GetKeyUp(SDL_Keycode key) const;
  // Held by a key, a gamepad button or a script (fingers press lane buttons through the event system).
  [[nodiscard]] bool IsLaneHeld(int lane) const;
  [[nodiscard]] Vec2 mousePosition() const { return mousePosition_; }

  Relay<const InputEvent&> onPointer;
  Relay<int, int64_t> onLaneDown;  // lane, pointer id
  Relay<int, int64_t> onLaneUp;
  Relay<> onPause;
  Relay<int> onNavigate;  // +1 next, -1 previous
  Relay<> onSubmit;

  // What pressed something last: the lane buttons show key names while it is the keyboard.
  enum class Device { Pointer, Keyboard, Gamepad, Script };
  [[nodiscard]] Device lastDevice() const { return lastDevice_; }
  void SetLastDevice(Device device) { lastDevice_ = device; }

  // The keys and buttons of the lanes (the defaults until the game sets the saved ones).
  [[nodiscard]] const LaneKeyMap& laneMap() const { return laneMap_; }
  // Lanes held by a key or button that no longer plays them are let go first.
  void SetLaneMap(const LaneKeyMap& map);
  // While set, the next key or gamepad button pressed goes to `capture` alone (the controls page waiting for
  // a new binding): it presses no lane, pauses nothing and moves no menu.
  void CaptureNextPress(std::function<void(SDL_Keycode key, int button)> capture);
  void CancelCapture() { capture_ = nullptr; }
  [[nodiscard]] bool capturing() const { return bool(capture_); }

  // −1 for keys and buttons that are no lane in the default map.
  [[nodiscard]] static int LaneOfKey(SDL_Keycode key);
  [[nodiscard]] static int LaneOfGamepadButton(int button);
  // Key names as SDL spells them ("Escape", "D", "Left", "Return"); SDLK_UNKNOWN when unknown.
  [[nodiscard]] static SDL_Keycode KeyFromName(std::string_view name);

  static constexpr int64_t kMousePointer = -1;           // fingers are 0 and up
  static constexpr int64_t kScriptLanePointer = -100;    // − lane
  static constexpr int64_t kKeyLanePointer = -1000;      // − key code
  static constexpr int64_t kGamepadLanePointer = -200;   // − button

 private:
  void Translate(const SDL_Event& e);
  void Deliver(const InputEvent& e);
  // The frame-clock time of an SDL event, from the X server's time where there is one.
  [[nodiscard]] double EventTime(const SDL_Event& e) const;

  bool useSdl_;
  bool gamepads_ = false;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> delivering_;
  std::vector<SDL_Keycode> held_, down_, up_;
  std::vector<int64_t> laneHolders_[4];
  std::vector<SDL_GameController*> controllers_;
  Vec2 mousePosition_{};
  Input* previous_ = nullptr;
  LaneKeyMap laneMap_;
  Device lastDevice_ = Device::Pointer;
  std::function<void(SDL_Keycode, int)> capture_;
  // At the poll: the frame clock and the performance counter, to map event times onto the frame clock.
  double pollRealTime_ = 0;
  uint64_t pollCounter_ = 0;
  uint32_t pollTicks_ = 0;
  // The X server time of the last window-system event (0 when none is waiting to be paired).
  uint32_t pendingXTime_ = 0;
  bool pendingXTimeSet_ = false;
};

}  // namespace engine
