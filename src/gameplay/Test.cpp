/*
 * Each frame, plays the animator state of any number key that went down, and does nothing without
 * an input or animator.
 */
#include "gameplay/Test.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"

void Test::Update() {
  engine::Input* input = engine::Input::Current();
  engine::anim::Animator* a = anim.get();
  if (!input || !a) return;
  if (input->GetKeyDown(SDLK_1)) a->Play("Left");
  if (input->GetKeyDown(SDLK_2)) a->Play("Down");
  if (input->GetKeyDown(SDLK_3)) a->Play("Up");
  if (input->GetKeyDown(SDLK_4)) a->Play("Right");
}
