// The no-connection notice: a card with a broken-signal sign, gone by itself after 3 seconds.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/PopupNoInternet.h"

namespace scenes::panels {
namespace {

using engine::Object;

void Content(PopupNointernet&, Object& root) {
  Dim(root, 0.5f);
  Object* box = Element(root, "groupBox", {0, 60}, {800, 640});
  Sliced(*box, "panel");
  // Three signal bars, the last two dark, and a warning badge.
  for (int i = 0; i < 3; ++i) {
    const float h = 70.0f + 55.0f * float(i);
    Picture(*Element(*box, "imgBar" + std::to_string(i), {-90.0f + 90.0f * float(i), 120 + h / 2}, {60, h}), "white",
            i == 0 ? pal::kCyan : engine::Color(0.55f, 0.52f, 0.66f, 0.6f));
  }
  Object* cross = Element(*box, "imgCross", {140, 290}, {100, 100});
  Picture(*cross, "badge");
  Label(*Element(*box, "txtTitle", {0, 10}, {720, 110}), "No Internet", 78, pal::kCream);
  engine::Text* hint = Label(*Element(*box, "txtHint", {0, -150}, {700, 160}),
                             "Check your connection and try again.", 46, pal::kCream, false);
  hint->style.wrap = true;
}

}  // namespace

engine::Prefab PopupNoInternetTemplate() {
  return PanelShell<PopupNointernet>(UI_PANEL::PopupNoInternet, UIPanel::ANIM_IN::FROM_SCALE,
      UIPanel::ANIM_OUT::FADE_ALPHA, 0.3f, 0.25f, Content);
}

}  // namespace scenes::panels
