/*
 * Restarts a swell, a fade and the child sparks on every enable, so a pooled object replays its
 * burst each time.
 */
#include "scenes/gameplay/HitFlash.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/object/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

void HitFlash::OnEnable() {
  // Both tweens below have this component as target, so leftovers from an earlier showing stop
  // here instead of fighting over scale and alpha.
  engine::tween::Kill(this);
  const float s = startScale;
  transform().localScale = {s, s, 1};
  engine::tween::ScaleTo(object(), {endScale, endScale, 1}, seconds).SetTarget(this);
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
    engine::Handle<engine::SpriteRenderer> h(sprite);
    sprite->color.a = 1;
    engine::tween::To([h] { return h ? h->color.a : 0.0f; }, [h](float a) { if (h) h->color.a = a; }, 0, seconds)
        .SetTarget(this)
        .SetLink(object());
  }
  if (auto* sparks = object().GetComponentInChildren<engine::anim::ParticleSystem>()) sparks->Play();
}
