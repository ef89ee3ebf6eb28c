#include "gameplay/Autoplay.h"

#include <algorithm>

#include "core/Context.h"
#include "engine/canvas/Button.h"
#include "engine/input/Input.h"
#include "engine/input/InputTime.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ObjectMove.h"

namespace {

// The run's switch, given by the game run when it starts.
struct AutoplaySwitch {
  bool requested = false;
};

}  // namespace

bool& Autoplay::requested() { return engine::Engine::Current().ctx().ensure<AutoplaySwitch>().requested; }

void Autoplay::LateUpdate() {
  GameplayController* c = controller.get();
  if (!c) return;
  // Forget notes that are over (judged taps, finished holds, notes back in their pool).
  std::erase_if(sent_, [](const Sent& s) {
    const ObjectMove* n = s.note.get();
    return !n || n->serial() != s.serial || !n->object().activeSelf() || (!n->active && !n->isBonusScore) ||
           s.released;
  });
  if (!Context::Current().isPlaying) return;
  const engine::ChartClock& clock = c->chartClock();
  // Everything due before the next frame is likely to end; a longer frame sends the rest next time, still
  // at their own times.
  const double horizon =
      engine::Time::Current().unscaledTime + std::max<double>(engine::Time::Current().unscaledDeltaTime, 1e-3);
  // A press made directly judges at once and takes its note off the live list: walk a copy.
  due_.assign(c->lsObjectMove.begin(), c->lsObjectMove.end());
  for (const auto& handle : due_) {
    ObjectMove* n = handle.get();
    if (!n || !n->active || n->type < 0 || n->type > 3) continue;
    const double at = clock.RealTimeOf(n->ArrivalTime());
    if (at > horizon) continue;
    const bool known = std::any_of(sent_.begin(), sent_.end(),
                                   [&](const Sent& s) { return s.note.get() == n && s.serial == n->serial(); });
    if (known) continue;
    Send(n->type, true, at);
    if (n->isBonusScore) {
      sent_.push_back({handle, n->serial(), false});
    } else {
      Send(n->type, false, at + kTapSeconds);
      sent_.push_back({handle, n->serial(), false});
    }
  }
  // Holds are let go the moment they are over.
  for (Sent& s : sent_) {
    ObjectMove* n = s.note.get();
    if (!n || s.released || !n->isBonusScore || n->serial() != s.serial) continue;
    const double at = clock.RealTimeOf(n->HoldEndTime());
    if (at > horizon) continue;
    Send(n->type, false, at);
    s.released = true;
  }
}

void Autoplay::OnDisable() {
  for (int lane = 0; lane < 4; ++lane) {
    if (down_[size_t(lane)]) Send(lane, false, -1);
  }
  sent_.clear();
}

void Autoplay::Send(int lane, bool down, double realTime) {
  down_[size_t(lane)] = down;
  const int64_t pointer = kPointerBase - lane;
  if (engine::Input* input = engine::Input::Current(); input && realTime >= 0) {
    engine::InputEvent e;
    e.type = down ? engine::InputEvent::Type::LaneDown : engine::InputEvent::Type::LaneUp;
    e.lane = lane;
    e.pointerId = pointer;
    e.time = realTime;
    input->Inject(e);
    return;
  }
  const engine::InputTime::Scope at(realTime >= 0 ? realTime : engine::Time::Current().unscaledTime);
  engine::Button* b = buttons[size_t(lane)].get();
  if (b && b->isActiveAndEnabled()) {
    if (down) b->Press(pointer);
    else b->Release(pointer);
  } else if (GameplayController* c = controller.get()) {
    if (down) c->OnTouchDown(lane);
    else c->OnTouchUp(lane);
  }
}
