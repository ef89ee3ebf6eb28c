#pragma once
// Autoplay: plays the player's notes by itself (--autoplay). Each player note is pressed when it is in the
// middle of the perfect band — on the frame closest to that point — and a hold is held until it is over.
// Presses go through the lane buttons, as a finger's would, when the buttons are there.

#include <array>
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
}

class GameplayController;
class ObjectMove;

class Autoplay : public engine::Component {
 public:
  // The middle of the perfect band.
  static constexpr float kPressY = -3.45f;
  // The pointer ids autoplay presses lane buttons with (apart from fingers, keys and scripts).
  static constexpr int64_t kPointerBase = -300;

  engine::Handle<GameplayController> controller;
  // The lane buttons; a lane without one is pressed on the controller directly.
  std::array<engine::Handle<engine::Button>, 4> buttons{};

  // Whether the game run asked for autoplay; the play field turns the component on from it.
  static inline bool requested = false;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Press(int lane);
  void Release(int lane);

  struct Held {
    bool down = false;
    bool viaButton = false;
    engine::Handle<ObjectMove> hold;  // the hold being held, if any
    uint64_t holdSerial = 0;
    int64_t pressedFrame = -1;
  };
  std::array<Held, 4> lanes_{};
};
