// The story screen: the week's background behind everything, the back button and title at the top, the
// week's cover between the two week arrows with its name under it, the week's songs on a dark card, the best
// score and grade, the difficulty picker, and at the bottom either the start button or, for a week not open
// yet, the lock note with the try button.

#include "scenes/panels/PanelBuild.h"
#include "scenes/panels/PanelTemplates.h"
#include "screens/StoryModeScreen.h"

namespace scenes::panels {
namespace {

using engine::Object;
using engine::Vec2;

// Builds the widgets under root and hands the screen those it has to change later (cover, name,
// song list, score, grade, difficulty, start and lock groups). Widgets not stored in a screen
// field, such as the title and the arrows, stay as they are built here.
void Content(StoryModeScreen& screen, Object& root) {
  // The callbacks hold a handle instead of the screen reference, so a click that arrives after the
  // screen is gone is ignored.
  engine::Handle<StoryModeScreen> self(&screen);
  // Turns a method of the screen into a callback without arguments. The inner lambda copies the
  // handle and the method pointer because it is run long after Content has returned.
  auto call = [self](void (StoryModeScreen::*method)()) {
    return [self, method] {
      if (self) (self.get()->*method)();
    };
  };

  screen.Background = Picture(*Stretched(root, "Background"), "bg_stage_0");
  Picture(*Stretched(root, "imgShade"), "white", engine::Color(0.03f, 0.02f, 0.1f, 0.35f));

  screen.backKeyButton = IconButton(root, "ButtonBack", "icon_back", {-450, 850}, {120, 120}, call(&StoryModeScreen::ButtonBack));
  Label(*Element(root, "txtTitle", {0, 850}, {700, 130}), "Story Mode", 92, pal::kCream);

  Object* coverFrame = Element(root, "groupCover", {0, 490}, {680, 440});
  Sliced(*coverFrame, "panel_light");
  // The frame is 680 by 440 and the cover 624 by 390, which leaves a border of 28 units at the
  // sides and 25 above and below.
  screen.imgStory = Picture(*Element(*coverFrame, "imgStory", {0, 0}, {624, 390}), "week_cover_0");
  IconButton(root, "ButtonLeftSong", "arrow_left", {-440, 490}, {150, 150}, call(&StoryModeScreen::ButtonLeftSong));
  IconButton(root, "ButtonRightSong", "arrow_right", {440, 490}, {150, 150}, call(&StoryModeScreen::ButtonRightSong));

  engine::Text* name = Label(*Element(root, "txtStoryName", {0, 200}, {1000, 120}), "", 80, pal::kGold);
  name->style.outlineWidth = 4;
  screen.txtStoryName = name;

  Object* songs = Element(root, "groupSongs", {0, -70}, {820, 360});
  Sliced(*songs, "panel_dark");
  Label(*Element(*songs, "txtSongsTitle", {0, 125}, {760, 70}), "SONGS", 44, pal::kCyan);
  engine::Text* list = Label(*Element(*songs, "txtSong", {0, -30}, {760, 240}), "", 54, pal::kCream, false);
  // Centred vertically, so a week with few songs still sits in the middle of its area.
  list->style.alignV = engine::TextAlignV::Middle;
  list->style.wrap = true;  // one song a line
  screen.txtSong = list;

  Object* best = Element(root, "groupBest", {0, -340}, {820, 150});
  Sliced(*best, "panel");
  Label(*Element(*best, "txtBest", {-250, 0}, {260, 100}), "BEST", 52, pal::kCyan);
  engine::Text* score = NumberLabel(*Element(*best, "txtScore", {30, 0}, {340, 110}), "0", 64, pal::kCream);
  screen.txtScore = score;
  screen.imgPerfect = Picture(*Element(*best, "imgPerfect", {310, 0}, {130, 130}), "grade_1");
  // The empty name at position 0 makes the index equal the grade number: sprPerfect[3] is
  // "grade_3".
  screen.sprPerfect = {"", "grade_1", "grade_2", "grade_3", "grade_4", "grade_5", "grade_6"};

  IconButton(root, "ButtonLeftDiff", "arrow_left", {-300, -520}, {120, 120}, call(&StoryModeScreen::ButtonLeftDiff));
  Object* diff = Element(root, "groupDiff", {0, -520}, {400, 130});
  Sliced(*diff, "panel_dark");
  screen.txtDiff = Label(*Element(*diff, "txtDiff", {0, 2}, {380, 120}), "EASY", 64, pal::kLime);
  IconButton(root, "ButtonRightDiff", "arrow_right", {300, -520}, {120, 120}, call(&StoryModeScreen::ButtonRightDiff));

  engine::Button* start = CaptionButton(root, "btnStart", "START", {0, -760}, {620, 180}, "button_green",
                                        call(&StoryModeScreen::ButtonStart), 80);
  // Kept as an object, like btnLock, so the whole button can be switched on and off.
  screen.btnStart = &start->object();

  // Shares its centre, y -760, with the start button, so the two are meant to take turns. The try
  // button is a child of this group and is shown or hidden with it.
  Object* lock = Element(root, "btnLock", {0, -760}, {900, 220});
  Sliced(*lock, "panel_dark");
  Picture(*Element(*lock, "imgLock", {-370, 0}, {110, 110}), "icon_lock");
  engine::Text* note =
      Label(*Element(*lock, "txtLock", {-90, 0}, {420, 190}), "Unlock all its songs in Free Play", 40,
            pal::kCream, false);
  note->style.wrap = true;
  CaptionButton(*lock, "ButtonTry", "TRY", {300, 0}, {240, 150}, "button_blue", call(&StoryModeScreen::ButtonTry), 64);
  screen.btnLock = lock;
  // A new panel starts in the state of an open week: start button showing, lock note hidden.
  lock->SetActive(false);
}

}  // namespace

// Content is passed as a function, and the template argument names the screen type it receives.
engine::Prefab StoryModeScreenTemplate() {
  return PanelShell<StoryModeScreen>(UI_PANEL::StoryModeScreen, UIPanel::ANIM_IN::FROM_RIGHT,
      UIPanel::ANIM_OUT::NONE, 0.3f, 0.25f, Content);
}

}  // namespace scenes::panels
