// The leave-the-game question: a small card over the dimmed main screen, staying being the easy answer.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/PopupQuit.h"

namespace scenes::panels {
namespace {

using engine::Object;

// Builds the question and its two answers, each calling the popup through a handle that is tested
// first. The transitions are set to real time, so they do not depend on the game's time running.
void Content(PopupQuit& popup, Object& root) {
  popup.unscaleTime = true;
  Dim(root);
  Object* box = Element(root, "groupBox", {0, 40}, {820, 620});
  Sliced(*box, "panel");
  Label(*Element(*box, "txtMessage", {0, 170}, {740, 160}), PopupQuit::kQuestion, 76, pal::kCream);

  engine::Handle<PopupQuit> self(&popup);
  // Stay is also the back key's button, so the key gives the same answer as the green button.
  popup.backKeyButton = CaptionButton(*box, "ButtonStay", "Stay", {0, -20}, {620, 160}, "button_green", [self] {
    if (self) self->ButtonStay();
  }, 68);
  CaptionButton(*box, "ButtonQuit", "Quit", {0, -210}, {620, 160}, "button_red", [self] {
    if (self) self->ButtonQuit();
  }, 68);
}

}  // namespace

engine::Prefab PopupQuitTemplate() {
  return PanelShell<PopupQuit>(UI_PANEL::PopupQuit, UIPanel::ANIM_IN::FROM_SCALE,
      UIPanel::ANIM_OUT::FADE_ALPHA, 0.25f, 0.2f, Content);
}

}  // namespace scenes::panels
