/*
 * Starts the listed tweeners side by side and reports through one timer of its own, without
 * listening to the tweeners' finish relays.
 */
#include "ui/UITweenPlayer.h"

#include <algorithm>

#include "engine/object/Object.h"
#include "ui/UITweener.h"

float UITweenPlayer::MaxDuration() const {
  float longest = 0;
  for (const auto& t : ListTween) {
    if (t) longest = std::max(longest, t->MaxDuration());
  }
  return longest;
}

void UITweenPlayer::PlayForward() {
  if (ListTween.empty()) {
    OnForwardFinish.Dispatch();
    return;
  }
  for (const auto& t : ListTween) {
    if (t && t->object().activeSelf()) {
      // PlayAnim leaves a delayed step as it is until its delay ends, so the start values go in
      // first.
      t->Reset();
      t->PlayAnim(true);
    }
  }
  // Inactive tweeners count too: with an active one of 0.5 s and an inactive one of 2 s, this
  // fires after 2 s.
  Invoke("ForwardFinish", MaxDuration(), [this] { OnForwardFinish.Dispatch(); });
}

void UITweenPlayer::PlayReserve() {
  if (ListTween.empty()) {
    OnReserveFinish.Dispatch();
    return;
  }
  for (const auto& t : ListTween) {
    if (t && t->object().activeSelf()) {
      t->Complete();
      t->PlayAnim(false);
    }
  }
  Invoke("ReserveFinish", MaxDuration(), [this] { OnReserveFinish.Dispatch(); });
}

void UITweenPlayer::OnEnable() {
  if (AutoPlay) PlayForward();
}
