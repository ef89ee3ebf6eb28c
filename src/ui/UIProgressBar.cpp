#include "ui/UIProgressBar.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

namespace tw = engine::tween;

namespace {

// Above this the thumb would stick out past the bar's end.
constexpr float kThumbHideFill = 0.96f;

engine::RectTransform* RectOf(engine::Image* image) { return image ? image->rectTransform() : nullptr; }

float WidthOf(engine::Image* image) {
  engine::RectTransform* rt = RectOf(image);
  return rt ? rt->width() : 0.0f;
}

void SetWidth(engine::Image* image, float width) {
  if (engine::RectTransform* rt = RectOf(image)) rt->SetSize({width, rt->height()});
}

void TweenFill(engine::Image* image, float from, float to, float seconds) {
  if (!image) return;
  engine::Handle<engine::Image> h(image);
  image->SetFillAmount(from);
  // From `from` whatever the fill holds when the tween starts: a leg ending in the same frame writes last.
  tw::To([from] { return from; },
         [h](float v) {
           if (h) h->SetFillAmount(v);
         },
         to, seconds)
      .SetTarget(image)
      .SetLink(image->object());
}

// The width goes from where it is to `to`; the height stays what it is now.
void TweenWidth(engine::Image* image, float to, float seconds) {
  engine::RectTransform* rt = RectOf(image);
  if (!rt) return;
  engine::Handle<engine::RectTransform> h(rt);
  const float height = rt->height();
  tw::To([h] { return h ? h->width() : 0.0f; },
         [h, height](float w) {
           if (h) h->SetSize({w, height});
         },
         to, seconds)
      .SetTarget(rt)
      .SetLink(rt->object());
}

}  // namespace

void UIProgressBar::SetValue(float newValue, bool reverse) {
  if (Sliced) {
    const float W = WidthOf(BG.get());
    if (!reverse && W * newValue < W * value) {
      StopAllRoutines();
      StartRoutine(WrapWidth(W * value, W * newValue, W));
    } else {
      TweenWidth(FG.get(), W * newValue, kTweenSeconds);
    }
  } else {
    if (!reverse && newValue < value) {
      StopAllRoutines();
      StartRoutine(WrapFill(value, newValue));
    } else {
      TweenFill(FG.get(), value, newValue, kTweenSeconds);
    }
  }
  value = newValue;
}

engine::Routine UIProgressBar::WrapFill(float oldFill, float newFill) {
  const float d1 = 1 - oldFill, d2 = newFill;
  if (d1 + d2 <= 0) {
    // From full to empty: nothing to run, the bar just starts again.
    if (FG) FG->SetFillAmount(newFill);
    co_return;
  }
  const float t1 = kTweenSeconds * d1 / (d1 + d2), t2 = kTweenSeconds * d2 / (d1 + d2);
  if (t1 > 0) {
    TweenFill(FG.get(), oldFill, 1, t1);
    co_await engine::WaitSeconds(t1);
    // The first leg may still have its last step to take this frame: it must not overwrite the restart.
    if (FG) tw::Kill(FG.get(), false);
    if (FG) FG->SetFillAmount(0);
  }
  if (t2 > 0) TweenFill(FG.get(), 0, newFill, t2);
}

engine::Routine UIProgressBar::WrapWidth(float oldWidth, float newWidth, float fullWidth) {
  const float d1 = fullWidth - oldWidth, d2 = newWidth;
  if (d1 + d2 <= 0) {
    SetWidth(FG.get(), newWidth);
    co_return;
  }
  const float t1 = kTweenSeconds * d1 / (d1 + d2), t2 = kTweenSeconds * d2 / (d1 + d2);
  if (t1 > 0) {
    TweenWidth(FG.get(), fullWidth, t1);
    co_await engine::WaitSeconds(t1);
    if (engine::RectTransform* rt = RectOf(FG.get())) tw::Kill(rt, false);
    SetWidth(FG.get(), 0);
  }
  if (t2 > 0) TweenWidth(FG.get(), newWidth, t2);
}

void UIProgressBar::LateUpdate() {
  if (Sliced || !Thumb || !FG) return;
  const float fill = FG->fillAmount;
  engine::Object& thumb = Thumb->object();
  if (fill > kThumbHideFill) {
    thumb.SetActive(false);
    return;
  }
  thumb.SetActive(true);
  const float w = WidthOf(FG.get());
  thumb.transform.localPosition.x = fill * w - 0.5f * w;
}
