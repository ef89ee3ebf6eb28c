#pragma once
// UITweenPlayer: plays a list of tweeners together and reports when the longest of them has finished.

#include <vector>

#include "engine/event/Relay.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

class UITweener;

class UITweenPlayer : public engine::Component {
 public:
  bool AutoPlay = false;
  std::vector<engine::Handle<UITweener>> ListTween;
  engine::Relay<> OnForwardFinish;
  engine::Relay<> OnReserveFinish;

  // The largest MaxDuration over the listed tweeners that exist, active or not; 0 without any.
  [[nodiscard]] float MaxDuration() const;
  // Resets and plays forward every listed tweener whose object is active. An earlier play's finish is not
  // cancelled: each play reports its own.
  void PlayForward();
  // Completes and plays in reverse every listed tweener whose object is active.
  void PlayReserve();

 protected:
  void OnEnable() override;
};
