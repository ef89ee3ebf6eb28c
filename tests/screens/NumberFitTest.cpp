// Gold, lives, scores and prices of any size up to the largest fit the boxes the screens give them: drawn with
// the game's own font, at the templates' own sizes, nothing runs past its box or under its neighbour.

#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Text.h"

namespace rewards_test {
namespace {

// Canvas units as pixels, y up: the text is drawn at the size the template gives it.
const engine::Affine2D kCanvasUnits{1, 0, 0, -1, 0, 2000};

// The rectangle is in the object's own space, which is enough here because only its width is
// compared. Without a RectTransform it is empty, so a number that draws anything wider than half a
// unit fails the width check.
engine::Rect BoxOf(const engine::Object& o) {
  const auto* rt = o.GetComponent<engine::RectTransform>();
  return rt ? rt->rect() : engine::Rect{};
}

class NumberFitTest : public RewardsTest {
 protected:
  // Opens the panel through the manager and runs one frame before anything is measured. Null means
  // either that the panel could not be opened or that the path leads nowhere from the panel's own
  // object; the caller tells the two apart.
  const engine::Object* Element(UI_PANEL panel, const std::string& path) {
    UIPanel* p = gui->NewPanel(panel);
    if (!p) return nullptr;
    Frames(1);
    return p->object().Find(path);
  }
};

TEST_F(NumberFitTest, NumbersUpToTheLargestStayInsideTheirBoxes) {
  struct Case {
    UI_PANEL panel;
    // A full path from the panel's object, or a tail of one, of which only the last name is
    // searched for.
    const char* path;
    const char* before;  // what the screen writes in front of the number
  } cases[] = {
      {UI_PANEL::MainScreen, "Root/groupGold/txtGold", ""},
      {UI_PANEL::MainScreen, "Root/groupLife/txtLife", ""},
      {UI_PANEL::FreePlayScreen, "Root/groupGold/txtGold", ""},
      {UI_PANEL::WinScreen, "Root/groupGoldTotal/txtGoldTotal", ""},
      {UI_PANEL::WinScreen, "Root/groupResult/txtScore", ""},
      {UI_PANEL::WinScreen, "Root/groupResult/txtGold", "+"},
      {UI_PANEL::PlayScreen, "txtScore", ""},
      {UI_PANEL::PlayScreen, "txtHeart", ""},
      {UI_PANEL::PlayScreen, "txtMaxScore", "High Score : "},
      {UI_PANEL::StoryModeScreen, "txtScore", ""},
      {UI_PANEL::PopupBuyLife, "txtGold", ""},
      {UI_PANEL::PopupLuckyWheelReward, "txtReawrd", "+"},
      {UI_PANEL::PopupDailyReward, "lsRewardItem0/btnClaim/txtReward", ""},
  };
  // Seven, nine and ten digits; the last is the largest a signed 32-bit integer holds. With its
  // prefix the high score line comes to 23 characters.
  const std::vector<std::string> numbers = {"1234567", "123456789", "2147483647"};
  const engine::TextStyle probe;
  // Without a font the text would measure zero wide and every upper bound below would hold for
  // nothing, so the test stops here.
  ASSERT_GT(renderer.DrawText("1", probe, kCanvasUnits, {0, 0, 100, 100}).x, 0) << "the test needs the game's font";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.panel)) + " " + c.path);
    const engine::Object* o = Element(c.panel, c.path);
    if (!o) {
      // A partial path: the first object of that name under the panel.
      UIPanel* p = gui->GetPanel(c.panel);
      ASSERT_NE(p, nullptr);
      const std::string name = std::string(c.path).substr(std::string(c.path).rfind('/') + 1);
      // Walks the tree with an explicit stack: a parent is looked at before its children, and
      // children from last to first. The loop ends at the first match.
      std::vector<const engine::Object*> stack{&p->object()};
      while (!stack.empty() && !o) {
        const engine::Object* at = stack.back();
        stack.pop_back();
        if (at->name == name) o = at;
        for (size_t i = 0; i < at->childCount(); ++i) stack.push_back(at->GetChild(i));
      }
    }
    ASSERT_NE(o, nullptr);
    const auto* text = o->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    const engine::Rect box = BoxOf(*o);
    for (const std::string& n : numbers) {
      const engine::Vec2 drawn = renderer.DrawText(c.before + n, text->style, kCanvasUnits, box);
      // Half a canvas unit is allowed for rounding. Only the width is checked, and the lower bound
      // below keeps text that was not drawn from passing.
      EXPECT_LE(drawn.x, box.width + 0.5f) << c.before + n << " in a box " << box.width << " wide";
      EXPECT_GT(drawn.x, 0) << c.before + n;
    }
  }
}

TEST_F(NumberFitTest, TheMainScreensCountersKeepClearOfEachOtherAndOfThePlusButton) {
  const engine::Object* gold = Element(UI_PANEL::MainScreen, "Root/groupGold");
  ASSERT_NE(gold, nullptr);
  const engine::Object& root = *gold->parent();
  // Maps two opposite corners to canvas space and sorts them, so boxes under different parents can
  // be compared and a flipped axis still gives a positive size. The object must have a
  // RectTransform.
  const auto canvasBox = [](const engine::Object& o) {
    const auto* rt = o.GetComponent<engine::RectTransform>();
    const engine::Rect r = rt->rect();
    const engine::Vec2 a = rt->CanvasMatrix().Apply({r.x, r.y});
    const engine::Vec2 b = rt->CanvasMatrix().Apply({r.x + r.width, r.y + r.height});
    return engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  };
  // Boxes that only touch count as apart: one spanning 0 to 50 and another starting at 50 pass.
  const auto apart = [](engine::Rect a, engine::Rect b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
  };
  const engine::Rect goldText = canvasBox(*root.Find("groupGold/txtGold"));
  const engine::Rect lifeText = canvasBox(*root.Find("groupLife/txtLife"));
  const engine::Rect plus = canvasBox(*root.Find("groupLife/OnClickBuyLife"));
  // The gold number is held against the whole lives group, which also covers that group's own box;
  // the lives number only needs to miss the button beside it.
  EXPECT_TRUE(apart(goldText, canvasBox(*root.Find("groupLife"))));
  EXPECT_TRUE(apart(lifeText, plus)) << "the lives' number runs under the plus button";
}

}  // namespace
}  // namespace rewards_test
