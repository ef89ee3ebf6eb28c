/*
 * On disable, clears each listed trail whose handle still yields an object.
 */
#include "gameplay/FixTrailEffect.h"

#include "engine/anim/Trail.h"

void FixTrailEffect::OnDisable() {
  for (const auto& trail : trails) {
    if (engine::anim::Trail* t = trail.get()) t->Clear();
  }
}
