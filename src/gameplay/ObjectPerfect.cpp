/*
 * Plays one rating picture as a chain of tweens: a scale pop together with a fade-in, then a
 * delayed fade-out that returns the object to its pool. The tweens carry this component as their
 * target, which lets Setup and Hide cancel them.
 */
#include "gameplay/ObjectPerfect.h"

#include <algorithm>

#include "core/SimplePool.h"
#include "engine/object/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

void ObjectPerfect::Setup(int state) {
  engine::SpriteRenderer* picture = image.get();
  if (picture) picture->SetSprite(lsSprite[size_t(std::clamp(state, 0, 2))]);
  object().SetActive(true);
  // A reused picture may still have a fade-out pending, whose completion would despawn it in the
  // middle of the new showing.
  engine::tween::Kill(this);
  engine::tween::Kill(&transform());

  transform().localScale = {kStartScale, kStartScale, 1};
  engine::tween::ScaleTo(object(), {1, 1, 1}, kPopSeconds).SetEase(engine::tween::Ease::Flash).SetTarget(this);
  if (!picture) return;
  engine::Handle<engine::SpriteRenderer> h(picture);
  picture->color = engine::Color::White().WithAlpha(0);
  auto getAlpha = [h] { return h ? h->color.a : 0.0f; };
  auto setAlpha = [h](float a) { if (h) h->color.a = a; };
  engine::tween::To(getAlpha, setAlpha, 1, kPopSeconds).SetTarget(this).SetLink(object());
  engine::Handle<ObjectPerfect> self(this);
  // Starts at 0.2 + 0.7 = 0.9 s and ends at 1.6 s.
  engine::tween::To(getAlpha, setAlpha, 0, kFadeOutSeconds)
      .SetDelay(kPopSeconds + kHoldSeconds)
      .SetTarget(this)
      .SetLink(object())
      .OnComplete([self] {
        if (self) SimplePool::Despawn(&self->object());
      });
}

void ObjectPerfect::Hide() {
  engine::tween::Kill(this);
  engine::tween::Kill(&transform());
  object().SetActive(false);
}
