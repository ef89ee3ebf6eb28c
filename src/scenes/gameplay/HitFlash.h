#pragma once
// HitFlash: the burst where a note is hit — its picture swells and fades each time the object is shown.

#include "engine/object/Component.h"

class HitFlash : public engine::Component {
 public:
  float seconds = 0.3f;
  float startScale = 0.6f;
  float endScale = 1.25f;

 protected:
  void OnEnable() override;
};
