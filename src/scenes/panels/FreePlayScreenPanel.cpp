// The free-play screen: back button, title and gold along the top, then the song list filling the rest of
// the screen. Each row is a card: the opponent on the left, the song's name across the top, and under it
// either the price with the unlock and try buttons or the best score and grade, the difficulty picker and
// the play button.

#include "engine/canvas/ScrollList.h"
#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/FreePlayItem.h"
#include "screens/FreePlayScreen.h"

namespace scenes::panels {
namespace {

using engine::Object;
using engine::Vec2;

// Builds one row and hands its parts to the FreePlayItem. groupLock and groupUnlock fill the same
// rectangle of the card and both are left active here, so one has to be hidden before the row is
// shown or their buttons overlap.
void RowContent(Object& row) {
  // The height comes from FreePlayScreen while the card below is a fixed 372 tall, so check one
  // when changing the other.
  row.AddComponent<engine::RectTransform>()->sizeDelta = {1000, FreePlayScreen::kRowSize};
  auto* item = row.AddComponent<FreePlayItem>();
  Object* card = Element(row, "imgCard", {0, 0}, {980, 372});
  Sliced(*card, "panel");

  // On a card reaching from -490 to 490, this box covers -475 to -225 and the name starts at -210,
  // which leaves 15 units on either side of the box.
  Object* enemyBack = Element(*card, "imgEnemyBack", {-350, 0}, {250, 310});
  Sliced(*enemyBack, "panel_dark");
  // Same number as the side of imgEnemy below; keep the two equal.
  item->enemyBoxSize = 240;
  item->imgEnemy = Picture(*Element(*enemyBack, "imgEnemy", {0, 0}, {240, 240}), "white");

  engine::Text* name = Label(*Element(*card, "txtName", {120, 110}, {660, 100}), "", 62, pal::kCream);
  name->style.alignH = engine::TextAlignH::Left;
  item->txtName = name;

  Object* lock = Element(*card, "groupLock", {120, -50}, {660, 200});
  item->groupLock = lock;
  engine::Button* buy = CaptionButton(*lock, "btnBuy", "", {-110, 0}, {420, 180}, "button_yellow", [] {}, 46);
  // CaptionButton and IconButton always add the callback they are given, here an empty one.
  // Clearing it leaves the button with no listeners at all; the row's other buttons are treated
  // the same way.
  buy->onClick.RemoveAllListeners();
  Object* buyObject = &buy->object();
  // The stock caption is a single centred line. This button shows a state line above a coin and
  // price instead, so the caption is found by its name "txt" and hidden.
  if (Object* caption = buyObject->Find("txt")) caption->SetActive(false);
  item->btnBuy = buy;
  item->txtBuyState = Label(*Element(*buyObject, "txtBuyState", {25, 40}, {340, 70}), "UNLOCK", 44, pal::kInk);
  // Label gives its text a shadow 4 units down; the dark texts on this button drop it.
  item->txtBuyState->style.shadowOffset = {0, 0};
  Picture(*Element(*buyObject, "imgGold", {-90, -38}, {60, 60}), "icon_gold");
  engine::Text* cost = NumberLabel(*Element(*buyObject, "txtBuyCost", {60, -38}, {220, 70}), "0", 50, pal::kInk);
  cost->style.shadowOffset = {0, 0};
  cost->style.alignH = engine::TextAlignH::Left;
  item->txtBuyCost = cost;
  // Buy covers -320 to 100 and this one 120 to 320, so both fit the 660-wide group with a gap of
  // 20.
  engine::Button* tryButton = CaptionButton(*lock, "btnTry", "TRY", {220, 0}, {200, 180}, "button_blue", [] {}, 56);
  tryButton->onClick.RemoveAllListeners();
  item->btnTry = tryButton;
  Picture(*Element(*buyObject, "imgLock", {-170, 40}, {56, 56}), "icon_lock");

  Object* unlock = Element(*card, "groupUnlock", {120, -50}, {660, 200});
  item->groupUnlock = unlock;
  engine::Text* score = Label(*Element(*unlock, "txtScore", {-90, 55}, {480, 80}), "Score : 0", 48, pal::kCream, false);
  score->style.alignH = engine::TextAlignH::Left;
  // Label does not shrink its text by itself as NumberLabel does, so a long score needs this to
  // stay inside the 480-wide box.
  score->style.shrinkToFit = true;
  item->txtScore = score;
  item->imgPerfect = Picture(*Element(*unlock, "imgPerfect", {210, 60}, {100, 100}), "grade_1");
  // The index equals the number in the sprite's name, entry 3 being grade_3, so the first entry
  // must stay to keep the rest aligned.
  item->sprPerfect = {"", "grade_1", "grade_2", "grade_3", "grade_4", "grade_5", "grade_6"};
  // The picker runs left to right with gaps of 10: arrow -335 to -245, box -235 to -5, arrow 5 to
  // 95. Play starts at 125.
  item->btnDiffLeft = IconButton(*unlock, "btnDiffLeft", "arrow_left", {-290, -45}, {90, 90}, [] {});
  item->btnDiffLeft->onClick.RemoveAllListeners();
  Object* diff = Element(*unlock, "groupDiff", {-120, -45}, {230, 90});
  Sliced(*diff, "panel_dark");
  item->txtDiff = Label(*Element(*diff, "txtDiff", {0, 2}, {220, 86}), "EASY", 44, pal::kLime);
  item->btnDiffRight = IconButton(*unlock, "btnDiffRight", "arrow_right", {50, -45}, {90, 90}, [] {});
  item->btnDiffRight->onClick.RemoveAllListeners();
  engine::Button* play = CaptionButton(*unlock, "btnPlay", "PLAY", {225, -45}, {200, 120}, "button_green", [] {}, 54);
  play->onClick.RemoveAllListeners();
  item->btnPlay = play;
}

const engine::Prefab& RowTemplate() {
  // Built on the first call and kept until the program ends, so the pointer stored in
  // `screen.item` stays valid for every screen made from the template.
  static const engine::Prefab prefab{"FreePlayItem", RowContent};
  return prefab;
}

void Content(FreePlayScreen& screen, Object& root) {
  // The back button's callback holds this handle and tests it before use, instead of keeping a
  // bare reference to the screen.
  engine::Handle<FreePlayScreen> self(&screen);
  Picture(*Stretched(root, "imgBackground"), "bg_menu");

  screen.backKeyButton = IconButton(root, "ButtonBack", "icon_back", {-450, 850}, {120, 120}, [self] {
    if (self) self->ButtonBack();
  });
  screen.txtTitle = Label(*Element(root, "txtTitle", {-60, 850}, {560, 130}), "Free Play", 88, pal::kCream);
  Object* gold = Element(root, "groupGold", {350, 850}, {330, 116});
  Sliced(*gold, "panel_dark");
  Picture(*Element(*gold, "imgGold", {-112, 0}, {92, 92}), "icon_gold");
  engine::Text* goldText = NumberLabel(*Element(*gold, "txtGold", {40, 2}, {220, 100}), "0", 58, pal::kGold);
  goldText->style.alignH = engine::TextAlignH::Left;
  screen.txtGold = goldText;

  // Covers y 750 down to -940, just below the top bar, whose lowest edge is the title's at 785,
  // and 20 units above the canvas bottom.
  Object* list = Element(root, "itemScrollView", {0, -95}, {1040, 1690});
  screen.itemScrollView = list->AddComponent<engine::ScrollList>();
  // The list needs a graphic under it to catch drags between the rows.
  Picture(*list, "white", engine::Color(0, 0, 0, 0.0f));
  // No row is made here; the screen only receives the template to make them from.
  screen.item = &RowTemplate();
}

}  // namespace

engine::Prefab FreePlayScreenTemplate() {
  return PanelShell<FreePlayScreen>(UI_PANEL::FreePlayScreen, UIPanel::ANIM_IN::FROM_RIGHT,
      UIPanel::ANIM_OUT::NONE, 0.3f, 0.25f, Content);
}

}  // namespace scenes::panels
