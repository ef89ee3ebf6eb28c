#pragma once
// UIPanel: the base of every screen and popup. It plays the panel's in-transition when it appears and its
// out-transition when it closes, hides the panel when the out-transition ends, closes it by itself after a
// while when asked, and lets subclasses listen to relays only while they are shown.
//
// A subclass returns its id from GetID() and offers a static Show(...) that calls GUIManager::NewPanel(id) and
// then its own appear step, which first calls the base OnAppear.

#include <functional>
#include <vector>

#include "core/GameConst.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class Object;
}  // namespace engine

class GUIManager;

class UIPanel : public engine::Component {
 public:
  enum class ANIM_IN : int32_t { NONE = 0, FROM_TOP = 1, FROM_LEFT = 2, FROM_RIGHT = 3, FROM_BOT = 4, FADE_ALPHA = 5, FROM_SCALE = 6 };
  enum class ANIM_OUT : int32_t { NONE = 0, TO_TOP = 1, TO_LEFT = 2, TO_RIGHT = 3, TO_BOT = 4, FADE_ALPHA = 5, TO_SCALE = 6 };

  // Bound to the panel manager when the panel first comes to life.
  engine::Handle<GUIManager> Gui;
  // Transition tweens run on real time, so they play while the game is paused.
  bool unscaleTime = false;
  ANIM_IN animIn = ANIM_IN::NONE;
  float animInTime = 0.5f;
  float delayAnimIn = 0;
  std::vector<std::function<void()>> animInCompletedEvent;
  ANIM_OUT animOut = ANIM_OUT::NONE;
  float animOutTime = 0.5f;
  // Run when the out-transition ends, before the panel is hidden.
  std::vector<std::function<void()>> animOutCompletedEvent;
  // The content root the transitions move and scale; it rests at (0, 0, 0), scale 1. Required.
  engine::Handle<engine::Canvas> Root;
  // Optional fade group over the content; a FADE_ALPHA transition needs one.
  engine::Handle<engine::CanvasGroup> RootGraphic;
  // The button the Back key presses (its close or back button). Unset: Back closes a popup and does nothing
  // on a screen.
  engine::Handle<engine::Button> backKeyButton;

  // The delayed call an automatic close goes through.
  static constexpr const char* kCloseCall = "Close";

  [[nodiscard]] virtual UI_PANEL GetID() const { return UI_PANEL::NONE; }
  // Runs the in-transition; dismissTimer > 0 closes the panel by itself that many seconds (game time) later.
  virtual void OnAppear(float dismissTimer);
  // End of the in-transition: runs animInCompletedEvent.
  virtual void OnAnimInComplete();
  // The first step of every close; the base stops listening to relays.
  virtual void OnDisappear();
  // Close with dismissal.
  virtual void Close() { Close(true); }
  // Replaces a pending automatic close: only the latest runs.
  virtual void ScheduleClose(float timer);
  // Runs the out-hooks, cancels every pending delayed call of this panel, then hides it.
  virtual void OnAnimOutComplete();
  virtual void Hide();
  virtual void RegisterEvent() {}
  virtual void UnregisterEvent() {}
  // The Back key (Escape, Android's Back, the gamepad's Back) while this is the top panel: presses
  // backKeyButton when it can be pressed. False when Back does nothing here.
  virtual bool OnBackKey();

  // Disappear step, out-transition (or hide), dismissal when asked, then the manager's popup queue at once.
  void Close(bool dismiss);
  // Out-transition, or hide at once when there is none; no disappear step, no dismissal.
  void CloseImmediately();
  void GoBack();

 protected:
  void Awake() override;
  void AnimIn();

 private:
  void AnimOut();
  // A template without Root cannot transition: logged, and the panel shows or hides at once.
  [[nodiscard]] engine::Object* RootObject() const;
  // Tweens the fade group's alpha to `to` (from whatever it is when the delay has passed).
  void FadeGroupTo(float to, float seconds, float delay, bool panelTime, std::function<void()> onEnd);
};
