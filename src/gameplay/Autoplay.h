#pragma once
// Autoplay: plays the player's notes by itself (--autoplay). Each player note is pressed at the exact moment
// its path crosses the target line, through the same timed input events a key would send (the input system
// holds an event until the frame that reaches its time, and the press is judged at that time), and let go a
// millisecond later; a hold is held until the moment it is over. Without an input system (tests of the
// field alone) the lane buttons are pressed directly, at the same times.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
}

class GameplayController;
class ObjectMove;

class Autoplay : public engine::Component {
 public:
  // How long after its press a tap is let go.
  static constexpr double kTapSeconds = 0.001;
  // The pointer ids autoplay presses lane buttons with (apart from fingers, keys and scripts).
  static constexpr int64_t kPointerBase = -300;

  engine::Handle<GameplayController> controller;
  // The lane buttons; a lane without one is pressed on the controller directly.
  std::array<engine::Handle<engine::Button>, 4> buttons{};

  // Whether this run was asked for autoplay (the game run sets it when it starts); the play field turns the
  // component on from it.
  [[nodiscard]] static bool& requested();

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // A press or release of `lane` at real time `realTime`.
  void Send(int lane, bool down, double realTime);

  struct Sent {
    engine::Handle<ObjectMove> note;
    uint64_t serial = 0;
    bool released = false;  // holds: the release at its end has been sent
  };
  std::vector<Sent> sent_;
  std::vector<engine::Handle<ObjectMove>> due_;
  std::array<bool, 4> down_{};
};
