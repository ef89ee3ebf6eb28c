// The message popup: a slim banner near the top that drops in and rises away. It sits between the screens' top
// bar and the popups' titles and close buttons, and never takes a tap: whatever lies under it still works.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/PopupWarning.h"

namespace scenes::panels {
namespace {

void Content(PopupWarning& popup, engine::Object& root) {
  // A message, not a control: the pointer goes through the whole banner.
  if (engine::CanvasGroup* group = popup.RootGraphic.get()) group->blocksRaycasts = false;
  engine::Object* box = Element(root, "groupMessage", {0, 712}, {1040, 160});
  Sliced(*box, "panel_dark")->raycastTarget = false;
  engine::Object* icon = Element(*box, "imgBadge", {-450, 0}, {96, 96});
  Picture(*icon, "badge")->raycastTarget = false;
  engine::Object* text = Element(*box, "MessageText", {45, 0}, {870, 140});
  engine::Text* message = Label(*text, "", 50, pal::kGold);
  message->style.wrap = true;
  popup.MessageText = message;
}

}  // namespace

engine::Prefab PopupWarningTemplate() {
  return PanelShell<PopupWarning>(UI_PANEL::PopupWarning, UIPanel::ANIM_IN::FROM_TOP,
      UIPanel::ANIM_OUT::TO_TOP, 0.4f, 0.35f, Content);
}

}  // namespace scenes::panels
