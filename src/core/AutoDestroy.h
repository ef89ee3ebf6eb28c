#pragma once
// AutoDestroy: an object that retires itself `timeOut` seconds of game time after it was shown, or as soon as
// it is hidden: by hiding, by going back to its pool, or by being destroyed.

#include <cstdint>

#include "engine/object/Component.h"

enum class TYPE_DESTROY : int32_t { DISABLE = 0, DESPAWN = 1, DESTROY = 2 };

class AutoDestroy : public engine::Component {
 public:
  float timeOut = 0.5f;
  TYPE_DESTROY typeDestroy = TYPE_DESTROY::DISABLE;
  // Game time at which the object was last shown.
  double timeStart = 0;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Retire();
};
