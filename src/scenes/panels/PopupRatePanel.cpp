// The rating popup: five stars to tap (all lit when it opens) and a confirm button; the cross closes it
// without rating.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/PopupRate.h"

namespace scenes::panels {
namespace {

using engine::Object;

// Builds the card with its row of stars and stores each star's picture in the popup, so the popup
// can change the pictures after a tap. A tap on a star only reports its index to OnClickRate; the
// rating is confirmed by a separate button, and the cross doubles as the back key's button.
void Content(PopupRate& popup, Object& root) {
  Dim(root);
  Object* box = Element(root, "groupBox", {0, 40}, {900, 900});
  Sliced(*box, "panel");
  Object* badge = Element(*box, "groupTitle", {0, 420}, {600, 150});
  Sliced(*badge, "button_yellow");
  Label(*Stretched(*badge, "txtTitle"), "Rate Us", 84, pal::kCream);
  engine::Text* ask = Label(*Element(*box, "txtAsk", {0, 215}, {700, 200}), "Enjoying the beat? Tell us how we did!",
                            54, pal::kCream);
  ask->style.wrap = true;

  engine::Handle<PopupRate> self(&popup);
  for (int i = 0; i < 5; ++i) {
    // Star centres run from -320 for star 0 to 320 for star 4; at 150 wide and 160 apart they
    // leave gaps of 10.
    Object* star = Element(*box, "imgStar" + std::to_string(i), {-320.0f + 160.0f * float(i), 10}, {150, 150});
    popup.imgStar[size_t(i)] = Picture(*star, popup.sprStar[0].c_str());
    auto* button = star->AddComponent<engine::Button>();
    // The index is copied into the callback, so each star reports its own number, 0 to 4.
    button->onClick.AddListener(button, [self, i] {
      if (self) self->OnClickRate(i);
    });
  }
  CaptionButton(*box, "OnClickConfirm", "Rate", {0, -260}, {560, 160}, "button_green", [self] {
    if (self) self->OnClickConfirm();
  }, 68);
  popup.backKeyButton = IconButton(*box, "Close", "icon_close", {400, 420}, {120, 120}, [self] {
    if (self) self->Close();
  });
}

}  // namespace

engine::Prefab PopupRateTemplate() {
  return PanelShell<PopupRate>(UI_PANEL::PopupRate, UIPanel::ANIM_IN::FROM_SCALE,
      UIPanel::ANIM_OUT::TO_SCALE, 0.3f, 0.25f, Content);
}

}  // namespace scenes::panels
