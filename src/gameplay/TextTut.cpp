/*
 * Fades a tutorial text in after a delay, or out at once. Both fades use the component as their
 * key, so a new call cancels the one before.
 */
#include "gameplay/TextTut.h"

#include "engine/canvas/Text.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

namespace {

engine::tween::Tween FadeText(engine::Text* text, const void* key, float alpha, float seconds) {
  engine::Handle<engine::Text> h(text);
  return engine::tween::To(
             [h] { return h ? h->color.a : 0.0f; }, [h](float a) { if (h) h->color.a = a; }, alpha, seconds)
      .SetTarget(key)
      .SetLink(text->object());
}

}  // namespace

void TextTut::SetActive(bool active) {
  engine::Text* text = txt.get();
  if (!text) return;
  engine::tween::Kill(this);
  if (!active) {
    // Keeps the current alpha, so a half-finished fade-in fades out without a jump.
    text->color = engine::Color(1, 1, 1, text->color.a);
    FadeText(text, this, 0, kFadeOutSeconds);
    return;
  }
  // Hidden right away, since the fade-in waits for its delay.
  text->color = engine::Color::White().WithAlpha(0);
  FadeText(text, this, 1, kFadeInSeconds).SetDelay(kFadeInDelaySeconds);
}
