// The message popup: a banner in the upper third that drops in and rises away, over whatever is shown.

#include "scenes/PanelCatalogue.h"
#include "scenes/panels/PanelBuild.h"
#include "screens/PopupWarning.h"

namespace scenes::panels {
namespace {

void Content(PopupWarning& popup, engine::Object& root) {
  engine::Object* box = Element(root, "groupMessage", {0, 560}, {900, 230});
  Sliced(*box, "panel_dark");
  engine::Object* icon = Element(*box, "imgBadge", {-370, 0}, {96, 96});
  Picture(*icon, "badge");
  engine::Object* text = Element(*box, "MessageText", {50, 0}, {730, 200});
  engine::Text* message = Label(*text, "", 62, pal::kGold);
  message->style.wrap = true;
  popup.MessageText = message;
}

const PanelTemplate registration{PanelShell<PopupWarning>(UI_PANEL::PopupWarning, UIPanel::ANIM_IN::FROM_TOP,
                                                          UIPanel::ANIM_OUT::TO_TOP, 0.4f, 0.35f, Content)};

}  // namespace
}  // namespace scenes::panels
