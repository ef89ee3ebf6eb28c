/*
 * Plays a panel's entry and exit and runs what follows each. OnAppear resets alpha and scale,
 * starts the in-transition, may arm a timed close and registers events. Close runs the disappear
 * step, starts the out-transition, then tells the manager and has it check the popup queue. The
 * transitions are tweens on the Root canvas and the RootGraphic group; the end of the
 * out-transition is what deactivates the object, so a closing panel can still be active after
 * Close returns.
 */
#include "ui/UIPanel.h"

#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasSpace.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "ui/GUIManager.h"
#include "ui/GameHelper.h"

namespace tw = engine::tween;

namespace {

// Fraction of a transition's length the side fade takes.
constexpr float kSideFade = 0.75f;
// Scale transitions run between 94 % and full size, in either direction.
constexpr float kScaleFrom = 0.94f;
// Out-moves travel a quarter of the screen: the panel is hidden when they end.
constexpr float kOutTravel = 0.25f;

}  // namespace

void UIPanel::Awake() { Gui = engine::Handle<GUIManager>(GUIManager::Instance()); }

engine::Object* UIPanel::RootObject() const {
  if (engine::Canvas* root = Root.get()) return &root->object();
  engine::log::Error("UIPanel '" + object().name + "': its template sets no Root canvas; the panel cannot " +
                     "transition and shows or hides at once. Set Root in the template.");
  return nullptr;
}

// Callers check RootGraphic first, because the link below dereferences the group. Once running,
// the tween holds only a handle: a destroyed group reads as alpha 0 and is not written.
void UIPanel::FadeGroupTo(float to, float seconds, float delay, bool panelTime, std::function<void()> onEnd) {
  engine::Handle<engine::CanvasGroup> group = RootGraphic;
  tw::Tween t = tw::To([group] { return group ? group->alpha : 0.0f; },
                       [group](float a) {
                         if (group) group->alpha = a;
                       },
                       to, seconds)
                    .SetTarget(group.get())
                    .SetLink(group->object())
                    .SetDelay(delay);
  if (panelTime) t.SetUpdate(unscaleTime);
  if (onEnd) t.OnComplete(std::move(onEnd));
}

void UIPanel::OnAppear(float dismissTimer) {
  if (engine::CanvasGroup* group = RootGraphic.get()) {
    group->alpha = 1;
    // A fade left from an interrupted close would otherwise keep fading the panel that is
    // reappearing.
    tw::Kill(group, false);
  }
  // A missing Root is reported by AnimIn.
  if (engine::Canvas* root = Root.get()) {
    root->object().transform.localScale = engine::Vec3::One();
    tw::Kill(&root->object().transform, false);
  }
  AnimIn();
  // Zero or less arms no timer. The count starts now, not when the panel comes to rest: with a 3 s
  // timer and a 0.5 s transition without delay, about 2.5 s remain at rest.
  if (dismissTimer > 0) ScheduleClose(dismissTimer);
  RegisterEvent();
}

void UIPanel::AnimIn() {
  engine::Object* root = RootObject();
  if (!root) return;
  engine::Transform* tr = &root->transform;
  const engine::Vec2 screen = engine::canvas_space::CanvasSize();
  const float T = animInTime;
  const float D = delayAnimIn;
  engine::Handle<UIPanel> self(this);
  // The panel may be gone when the tween ends, so the callback holds a handle instead of `this`.
  auto done = [self] {
    if (self) self->OnAnimInComplete();
  };
  auto move = [&](float engine::Vec3::*axis, float to) {
    tw::To([tr, axis] { return tr->localPosition.*axis; }, [tr, axis](float v) { tr->localPosition.*axis = v; }, to, T)
        .SetTarget(tr)
        .SetLink(*root)
        .SetDelay(D)
        .SetUpdate(unscaleTime)
        .OnComplete(done);
  };
  // The fade ends before the main motion: with T = 0.4 it takes 0.3 s. It passes no end callback,
  // so completion is reported once, by the move or the scale.
  auto sideFade = [&] {
    if (!RootGraphic) return;
    RootGraphic->alpha = 0;
    FadeGroupTo(1, kSideFade * T, D, true, nullptr);
  };

  // A panel last hidden by an out-move sits a quarter screen away: the in-transitions that set no start
  // position bring it back to rest, so every in-transition ends at (0, 0, 0) whatever closed it before.
  if (animIn == ANIM_IN::NONE || animIn == ANIM_IN::FADE_ALPHA || animIn == ANIM_IN::FROM_SCALE) {
    tr->localPosition = {};
  }

  switch (animIn) {
    case ANIM_IN::NONE:
      return;
    case ANIM_IN::FROM_TOP:
      // The start is a full canvas height from rest: at height 1280, y runs from 1280 to 0.
      tr->localPosition = {0, screen.y, 0};
      move(&engine::Vec3::y, 0);
      sideFade();
      return;
    case ANIM_IN::FROM_LEFT:
      tr->localPosition = {-screen.x, 0, 0};
      move(&engine::Vec3::x, 0);
      sideFade();
      return;
    case ANIM_IN::FROM_RIGHT:
      tr->localPosition = {screen.x, 0, 0};
      move(&engine::Vec3::x, 0);
      sideFade();
      return;
    case ANIM_IN::FROM_BOT:
      tr->localPosition = {0, -screen.y, 0};
      move(&engine::Vec3::y, 0);
      sideFade();
      return;
    case ANIM_IN::FADE_ALPHA:
      if (!RootGraphic) {
        engine::log::Error("UIPanel '" + object().name + "': FADE_ALPHA in-transition without a RootGraphic fade " +
                           "group; shown at once. Give the template a fade group.");
        return;
      }
      RootGraphic->alpha = 0;
      FadeGroupTo(1, T, D, true, done);
      return;
    case ANIM_IN::FROM_SCALE:
      tr->localScale = engine::Vec3(kScaleFrom, kScaleFrom, kScaleFrom);
      tw::ScaleTo(*root, engine::Vec3::One(), T).SetDelay(D).SetUpdate(unscaleTime).OnComplete(done);
      sideFade();
      return;
  }
}

void UIPanel::AnimOut() {
  engine::Object* root = RootObject();
  if (!root) {
    // No tween will end this close, so pending calls are cancelled and the panel hides now,
    // without the completion hooks.
    CancelInvoke();
    Hide();
    return;
  }
  engine::Transform* tr = &root->transform;
  const engine::Vec2 screen = engine::canvas_space::CanvasSize();
  const float T = animOutTime;
  engine::Handle<UIPanel> self(this);
  auto done = [self] {
    if (self) self->OnAnimOutComplete();
  };
  auto move = [&](float engine::Vec3::*axis, float to) {
    tw::To([tr, axis] { return tr->localPosition.*axis; }, [tr, axis](float v) { tr->localPosition.*axis = v; }, to, T)
        .SetTarget(tr)
        .SetLink(*root)
        .SetUpdate(unscaleTime)
        .OnComplete(done);
  };
  auto sideFade = [&] {
    if (!RootGraphic) return;
    RootGraphic->alpha = 1;
    FadeGroupTo(0, kSideFade * T, 0, true, nullptr);
  };

  switch (animOut) {
    case ANIM_OUT::NONE:
      return;
    case ANIM_OUT::TO_TOP:
      // At height 1280 the panel travels 320. With a fade group it is fully transparent after 75 %
      // of the time, so the last part of the move is not seen.
      move(&engine::Vec3::y, kOutTravel * screen.y);
      sideFade();
      return;
    case ANIM_OUT::TO_LEFT:
      move(&engine::Vec3::x, -kOutTravel * screen.x);
      sideFade();
      return;
    case ANIM_OUT::TO_RIGHT:
      move(&engine::Vec3::x, kOutTravel * screen.x);
      sideFade();
      return;
    case ANIM_OUT::TO_BOT:
      move(&engine::Vec3::y, -kOutTravel * screen.y);
      sideFade();
      return;
    case ANIM_OUT::FADE_ALPHA:
      if (!RootGraphic) {
        engine::log::Error("UIPanel '" + object().name + "': FADE_ALPHA out-transition without a RootGraphic fade " +
                           "group; the panel stays shown. Give the template a fade group.");
        return;
      }
      RootGraphic->alpha = 1;
      FadeGroupTo(0, T, 0, true, done);
      return;
    case ANIM_OUT::TO_SCALE:
      tr->localScale = engine::Vec3::One();
      // The scale runs in the tweening layer's default time mode, not the panel's.
      tw::ScaleTo(*root, engine::Vec3(kScaleFrom, kScaleFrom, kScaleFrom), T).OnComplete(done);
      sideFade();
      return;
  }
}

void UIPanel::OnAnimInComplete() {
  for (const auto& hook : animInCompletedEvent) {
    if (hook) hook();
  }
}

void UIPanel::OnDisappear() { UnregisterEvent(); }

void UIPanel::ScheduleClose(float timer) {
  // One close timer at a time: a new call replaces the pending one.
  CancelInvoke(kCloseCall);
  engine::Handle<UIPanel> self(this);
  Invoke(kCloseCall, timer, [self] {
    if (self) self->Close();
  });
}

// The hooks run while the object is still active; then every pending call, a scheduled close
// included, is dropped before hiding.
void UIPanel::OnAnimOutComplete() {
  for (const auto& hook : animOutCompletedEvent) {
    if (hook) hook();
  }
  CancelInvoke();
  Hide();
}

void UIPanel::Hide() { object().SetActive(false); }

void UIPanel::Close(bool dismiss) {
  OnDisappear();
  CloseImmediately();
  if (GUIManager* gui = Gui.get()) {
    // Dismiss comes before the queue check because a queued popup runs only when none is showing.
    // With dismiss false the queue is still checked.
    if (dismiss) gui->Dismiss(this);
    gui->CheckPopupQueue();
  }
}

// With an out-transition this only starts it, and OnAnimOutComplete hides the panel later. NONE
// has no end to wait for, so the panel hides here and the completion hooks do not run.
void UIPanel::CloseImmediately() {
  if (animOut != ANIM_OUT::NONE) {
    AnimOut();
  } else {
    CancelInvoke();
    Hide();
  }
}

// A set back button decides alone, even when it refuses the press. Without one, only a panel whose
// id name makes it a popup closes; for others false tells the caller that nothing took the key.
bool UIPanel::OnBackKey() {
  if (engine::Button* button = backKeyButton.get()) {
    // A button the player cannot press now (hidden, locked during a spin) cannot be pressed by Back either.
    if (!button->object().activeInHierarchy() || !button->IsInteractable()) return false;
    button->Click();
    return true;
  }
  if (GameHelper::GetPanelType(ToString(GetID())) != PANEL_TYPE::POPUP) return false;
  Close();
  return true;
}

void UIPanel::GoBack() {
  if (GUIManager* gui = Gui.get()) gui->GoBackLastScreen();
}
