#pragma once
// Test: a development aid on a frame-animated figure — the number keys 1 2 3 4 of the top row play its
// "Left", "Down", "Up" and "Right" states.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine::anim {
class Animator;
}

class Test : public engine::Component {
 public:
  engine::Handle<engine::anim::Animator> anim;

 protected:
  void Update() override;
};
