/*
 * Animates the loading overlay while its object is active: enabling restarts the fill and the
 * repeating dots call, and disabling cancels the dots.
 */
#include "ui/UILoading.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

namespace tw = engine::tween;

void UILoading::OnEnable() {
  x = 0;
  if (engine::Image* fill = img.get()) {
    fill->fillAmount = 0;
    // A fill left from an earlier showing would otherwise write fillAmount alongside the new one.
    tw::Kill(fill, false);
    engine::Handle<engine::Image> h(fill);
    tw::To([] { return 0.0f; },
           [h](float v) {
             if (h) h->SetFillAmount(v);
           },
           1.0f, 2.0f)
        .SetTarget(fill)
        .SetLink(fill->object());
  }
  InvokeRepeating(kDotsCall, 0.5f, 0.5f, [this] { DotsStep(); });
}

void UILoading::OnDisable() { CancelInvoke(kDotsCall); }

// The old x picks the text: 0, 1 and 2 give two, three and one dots, then x returns to 0.
void UILoading::DotsStep() {
  const int32_t old = x++;
  const char* text = nullptr;
  switch (old) {
    case 0:
      text = "Loading\n..";
      break;
    case 1:
      text = "Loading\n...";
      break;
    case 2:
      text = "Loading\n.";
      x = 0;
      break;
    default:
      break;
  }
  if (text && txt) txt->text = text;
}
