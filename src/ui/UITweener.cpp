/*
 * Animates the position, scale and alpha of one canvas group from a list of timed steps. A play
 * starts a routine per step, which waits out the delay and then lets a tween write through Apply.
 * The finish comes from a separate timer, not from the tweens. PlayAnim sets no opening values
 * before the delays, so Reset or Complete goes first.
 */
#include "ui/UITweener.h"

#include <algorithm>

#include "engine/canvas/CanvasGroup.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

namespace tw = engine::tween;

float UITweener::MaxDuration() const {
  float longest = 0;
  for (const auto& step : Anims) longest = std::max(longest, step.Delay + step.Duration);
  return longest;
}

// Moves are offsets from originPos, not from the current place: MOVE_LEFT with v = 100 and an
// origin x of 20 gives x = -80. Each move writes the whole position, so two moves do not add up.
void UITweener::Apply(const AnimUISetup& step, float v) {
  engine::CanvasGroup* group = Root.get();
  if (!group) return;
  engine::Transform& tr = group->object().transform;
  switch (step.Anim) {
    case ANIM::NONE:
      break;
    case ANIM::MOVE_LEFT:
      tr.localPosition = originPos + engine::Vec3(-v, 0, 0);
      break;
    case ANIM::MOVE_RIGHT:
      tr.localPosition = originPos + engine::Vec3(v, 0, 0);
      break;
    case ANIM::MOVE_UP:
      tr.localPosition = originPos + engine::Vec3(0, v, 0);
      break;
    case ANIM::MOVE_DOWN:
      tr.localPosition = originPos + engine::Vec3(0, -v, 0);
      break;
    case ANIM::SCALE:
      tr.localScale = engine::Vec3(v, v, v);
      break;
    case ANIM::FADE:
      group->alpha = v;
      break;
  }
}

void UITweener::SetState(bool end) {
  // Only the fades stop here; moves and scales already running on the transform go on.
  if (Root) tw::Kill(Root.get(), false);
  for (const auto& step : Anims) {
    if (step.Anim != ANIM::NONE) Apply(step, end ? step.ValueTo : step.ValueFrom);
  }
}

void UITweener::Reset() { SetState(false); }

void UITweener::Complete() { SetState(true); }

void UITweener::AnimIn() {
  Reset();
  PlayAnim(true);
}

void UITweener::AnimOut() {
  Complete();
  PlayAnim(false);
}

void UITweener::PlayAnim(bool forward) {
  if (Root) tw::Kill(Root.get(), false);
  if (Anims.empty()) {
    forward ? ForwardFinish() : ReserveFinish();
    return;
  }
  for (const auto& step : Anims) {
    // A NONE step plays nothing, but its time still counts in MaxDuration and can hold back the
    // finish.
    if (step.Anim != ANIM::NONE) StartRoutine(StepRoutine(step, forward));
  }
  // Drops the pending finish of an earlier play, so that only this one reports.
  CancelInvoke();
  if (forward) {
    Invoke(kForwardFinish, MaxDuration(), [this] { ForwardFinish(); });
  } else {
    Invoke(kReserveFinish, MaxDuration(), [this] { ReserveFinish(); });
  }
}

// The step is taken by value because the routine outlives the caller's loop.
engine::Routine UITweener::StepRoutine(AnimUISetup step, bool forward) {
  co_await engine::WaitSeconds(step.Delay);
  engine::CanvasGroup* group = Root.get();
  if (!group) co_return;
  // Reverse swaps the two values but keeps the delay, so the step that starts last forward also
  // starts last in reverse.
  const float from = forward ? step.ValueFrom : step.ValueTo;
  const float to = forward ? step.ValueTo : step.ValueFrom;
  Apply(step, from);
  // The tween is linked to the group's object, not to this tweener, so its callbacks check a
  // handle first.
  engine::Handle<UITweener> self(this);
  auto ended = [self] {
    if (self && self->HideInFinish) self->object().SetActive(false);
  };
  if (step.Duration <= 0) {
    Apply(step, to);
    ended();
    co_return;
  }
  // Fades are keyed by the group, moves and scales by the transform, so Reset can stop the fades alone.
  const void* target = step.Anim == ANIM::FADE ? static_cast<const void*>(group)
                                               : static_cast<const void*>(&group->object().transform);
  // From the step's own start value, even if another step set the same property meanwhile.
  tw::To([from] { return from; },
         [self, step](float v) {
           if (self) self->Apply(step, v);
         },
         to, step.Duration)
      .SetTarget(target)
      .SetLink(group->object())
      .OnComplete(ended);
}

void UITweener::ForwardFinish() {
  OnForwardFinish.Dispatch();
  // Runs after the listeners, so whatever they set on an animated property is overwritten by the
  // end values.
  Complete();
}

void UITweener::ReserveFinish() {
  OnReserveFinish.Dispatch();
  Reset();
}

void UITweener::OnEnable() {
  if (AutoPlay) {
    Reset();
    PlayAnim(true);
  }
}
