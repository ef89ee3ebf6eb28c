#include "gameplay/Autoplay.h"

#include <cmath>

#include "core/Context.h"
#include "engine/canvas/Button.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ObjectMove.h"

void Autoplay::LateUpdate() {
  GameplayController* c = controller.get();
  if (!c) return;
  const int64_t frame = engine::Time::frameCount;
  // Let go of taps pressed on an earlier frame and of holds that are over.
  for (int lane = 0; lane < 4; ++lane) {
    Held& h = lanes_[size_t(lane)];
    if (!h.down || h.pressedFrame == frame) continue;
    ObjectMove* hold = h.hold.get();
    const bool holding = hold && hold->serial() == h.holdSerial && hold->isBonusScore && hold->object().activeSelf();
    if (!holding) Release(lane);
  }
  if (!Context::isPlaying) return;
  const float dt = engine::Time::deltaTime;
  // The first note of each lane that reaches the press point this frame. A tap is judged on the press,
  // before the note moves again, so the press comes on the frame closest to the middle of the band.
  std::array<engine::Handle<ObjectMove>, 4> due{};
  for (const auto& handle : c->lsObjectMove) {
    ObjectMove* n = handle.get();
    if (!n || !n->active || n->type < 0 || n->type > 3 || due[size_t(n->type)]) continue;
    const float step = std::fabs(n->speedReal) * dt;
    if (n->PositionY() - step * 0.5f <= kPressY) due[size_t(n->type)] = handle;
  }
  for (int lane = 0; lane < 4; ++lane) {
    ObjectMove* n = due[size_t(lane)].get();
    if (!n) continue;
    Held& h = lanes_[size_t(lane)];
    if (h.down && h.pressedFrame == frame) continue;  // one press per lane per frame; the next note waits
    if (h.down) Release(lane);
    const bool isHold = n->isBonusScore;
    const uint64_t serial = n->serial();
    Press(lane);
    h.down = true;
    h.pressedFrame = frame;
    h.hold = isHold ? due[size_t(lane)] : engine::Handle<ObjectMove>();
    h.holdSerial = serial;
  }
}

void Autoplay::OnDisable() {
  for (int lane = 0; lane < 4; ++lane) {
    if (lanes_[size_t(lane)].down) Release(lane);
  }
}

void Autoplay::Press(int lane) {
  engine::Button* b = buttons[size_t(lane)].get();
  Held& h = lanes_[size_t(lane)];
  h.viaButton = b && b->isActiveAndEnabled();
  if (h.viaButton) {
    b->Press(kPointerBase - lane);
  } else if (GameplayController* c = controller.get()) {
    c->OnTouchDown(lane);
  }
}

void Autoplay::Release(int lane) {
  Held& h = lanes_[size_t(lane)];
  h.down = false;
  h.hold.Reset();
  if (h.viaButton) {
    // A button hidden meanwhile has let go of the press already; it ignores a pointer it does not hold.
    if (engine::Button* b = buttons[size_t(lane)].get()) b->Release(kPointerBase - lane);
  } else if (GameplayController* c = controller.get()) {
    c->OnTouchUp(lane);
  }
}
