#pragma once
// UITweener: plays a list of steps (move one of four ways, scale, fade) on one element, forward from each
// step's start value to its end value, or in reverse ("Reserve", the game's own word). Configured in the
// template; plays by itself on activation when AutoPlay is set.

#include <vector>

#include "engine/event/Relay.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Math.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
}

class UITweener : public engine::Component {
 public:
  enum class ANIM : int32_t { NONE = 0, MOVE_LEFT = 1, MOVE_RIGHT = 2, MOVE_UP = 3, MOVE_DOWN = 4, SCALE = 5, FADE = 6 };

  struct AnimUISetup {
    ANIM Anim = ANIM::NONE;
    float Delay = 0;
    float Duration = 0;
    float ValueFrom = 0;
    float ValueTo = 0;
  };

  bool AutoPlay = false;
  // Deactivates this object when any step's tween ends.
  bool HideInFinish = false;
  // The element: its transform is moved and scaled, its alpha faded.
  engine::Handle<engine::CanvasGroup> Root;
  std::vector<AnimUISetup> Anims;
  // The rest position the moves are relative to (local).
  engine::Vec3 originPos{};
  engine::Relay<> OnForwardFinish;
  engine::Relay<> OnReserveFinish;

  static constexpr const char* kForwardFinish = "ForwardFinish";
  static constexpr const char* kReserveFinish = "ReserveFinish";

  // The largest Delay + Duration over the steps; 0 without steps.
  [[nodiscard]] float MaxDuration() const;
  // Every step's start value (a later step wins on the same property).
  void Reset();
  // Every step's end value.
  void Complete();
  void AnimIn();
  void AnimOut();
  // Behind every play: starts each step side by side and schedules the finish after MaxDuration (game time).
  void PlayAnim(bool forward);

 protected:
  void OnEnable() override;

 private:
  void SetState(bool end);
  void Apply(const AnimUISetup& step, float v);
  void ForwardFinish();
  void ReserveFinish();
  engine::Routine StepRoutine(AnimUISetup step, bool forward);
};
