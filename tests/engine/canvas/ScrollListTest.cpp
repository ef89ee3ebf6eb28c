/*
 * Checks a scrolling list that keeps views only for the rows in sight. The data source builds rows
 * from a template, writes the row number into their text and counts what it was asked for, so the
 * tests can tell new views from reused ones. The fixture connects source and list and loads it
 * once before each test. Scrolling by position, by drag and by wheel is then compared with the
 * rows that should be visible.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/canvas/CanvasTestFixture.h"
#include "engine/canvas/ScrollList.h"
#include "engine/canvas/Text.h"

using engine::Object;
using engine::ScrollList;
using engine::Vec2;

namespace {

// 20 rows of 400; each fill is recorded, and each row's text names the row it shows.
struct Songs : engine::ScrollListDataSource {
  engine::Prefab rowTemplate{"FreePlayItem", [](Object& root) {
                               root.AddComponent<engine::RectTransform>();
                               root.AddComponent<engine::Image>();
                               Object* t = root.AddChild("txtName");
                               t->AddComponent<engine::RectTransform>();
                               t->AddComponent<engine::Text>();
                               Object* b = root.AddChild("btnPlay");
                               b->AddComponent<engine::RectTransform>()->sizeDelta = {200, 100};
                               b->AddComponent<engine::Image>();
                               b->AddComponent<engine::Button>();
                             }};
  int rows = 20;
  // Row number to how often the list asked for that row, across reloads and scrolling.
  std::map<int, int> fills;
  int created = 0;

  int GetNumberOfRows(ScrollList&) override { return rows; }
  float GetRowSize(ScrollList&, int) override { return 400; }
  Object* GetRowView(ScrollList& list, int row) override {
    // The count has to be read before the dequeue: it grows when a view is built from the template
    // and stays the same when an old one is reused.
    size_t before = list.content()->childCount();
    Object* view = list.DequeueRow(rowTemplate);
    if (list.content()->childCount() > before) ++created;
    // A reused view still carries the text of the row it showed before, so the text is set on
    // every call.
    view->Find("txtName")->GetComponent<engine::Text>()->text = "Song " + std::to_string(row);
    ++fills[row];
    return view;
  }
};

class ScrollListTest : public CanvasTest {
 protected:
  Songs songs;
  ScrollList* list = nullptr;

  ScrollListTest() {
    // A 1000-tall viewport centred on the canvas: y 460..1460.
    Object* o = root->AddChild("itemScrollView");
    o->AddComponent<engine::RectTransform>()->sizeDelta = {1000, 1000};
    o->AddComponent<engine::Image>();
    list = o->AddComponent<ScrollList>();
    list->dataSource = &songs;
    // Rows are read from the source here, so it must be assigned first. This load already accounts
    // for one fill of rows 0 to 2.
    list->ReloadData();
  }
  // Gives an empty string for a row that has no view at the moment.
  std::string TextOf(int row) {
    Object* v = list->ViewOfRow(row);
    return v ? v->Find("txtName")->GetComponent<engine::Text>()->text : "";
  }
};

TEST_F(ScrollListTest, OnlyVisibleRowsExist) {
  // Row 2 spans 800..1200 and so meets the 1000-tall viewport; row 3 starts at 1200 and does not.
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(songs.created, 3);
  EXPECT_EQ(list->ViewOfRow(1)->name, "Row1");
  EXPECT_EQ(TextOf(2), "Song 2");
  EXPECT_FLOAT_EQ(list->maxScroll(), 20 * 400 - 1000);
  // Row 1 sits below row 0: its top at 400 below the viewport's top.
  auto* rt = list->ViewOfRow(1)->GetComponent<engine::RectTransform>();
  Vec2 top = rt->CanvasMatrix().Apply({0, 0});
  // The local origin is the pivot, which the list puts on the row's top edge.
  EXPECT_NEAR(top.y, 1460 - 400, 1e-3);
}

TEST_F(ScrollListTest, ScrollingRecyclesViewsAndFillsARowAgainWhenItComesBack) {
  list->SetScrollPosition(1300);  // rows 3..5 in view (1200..2400 meets 1300..2300)
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(TextOf(3), "Song 3");
  EXPECT_EQ(songs.created, 3) << "views of rows that left were reused";
  list->SetScrollPosition(0);
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{0, 1, 2}));
  // Once for the load in the fixture and once for the return to position 0.
  EXPECT_EQ(songs.fills[0], 2) << "row 0 was asked for again";
  EXPECT_EQ(TextOf(0), "Song 0");
  // Rows that stay in view are not refilled.
  list->SetScrollPosition(500);
  // The view now covers 500..1500: row 0 ends at 400 and leaves, row 3 starts at 1200 and comes
  // in.
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(songs.fills[1], 2);
  EXPECT_EQ(songs.fills[2], 2);
}

TEST_F(ScrollListTest, ReloadAsksForEveryVisibleRowAndScrollToTopGoesBack) {
  list->SetScrollPosition(2000);
  songs.rows = 4;  // the list got shorter: the position is clamped to the new end
  list->ReloadData();
  // Four rows of 400 less the viewport of 1000 leave 600 to scroll, which shows 600..1600.
  EXPECT_FLOAT_EQ(list->scrollPosition(), 600);
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{1, 2, 3}));
  list->ScrollToTop();
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
  EXPECT_EQ(list->VisibleRows(), (std::vector<int>{0, 1, 2}));
  songs.rows = 0;
  list->ReloadData();
  EXPECT_TRUE(list->VisibleRows().empty());
}

TEST_F(ScrollListTest, DragScrollsCancelsTheRowButtonAndCoastsAfterwards) {
  auto* play = list->ViewOfRow(0)->Find("btnPlay")->GetComponent<engine::Button>();
  int clicks = 0;
  play->onClick.AddListener(this, std::function<void()>([&clicks] { ++clicks; }));
  // Taken once before the drag, because the button moves with the list and the finger's path must
  // start from a fixed point.
  Vec2 at = play->GetComponent<engine::RectTransform>()->CanvasCenter();
  events.PointerDown(3, Screen(at));
  EXPECT_TRUE(play->isPressed());
  // Drag up by 300 over five frames: the list follows the finger.
  for (int i = 1; i <= 5; ++i) {
    // A frame passes before each move, so the drag has a speed of 60 units a frame that can carry
    // on after the release.
    Frames(1);
    events.PointerMove(3, Screen(at + Vec2{0, 60.0f * i}));
  }
  EXPECT_FALSE(play->isPressed()) << "the drag took the finger from the button";
  EXPECT_NEAR(list->scrollPosition(), 300, 1e-3);
  events.PointerUp(3, Screen(at + Vec2{0, 300}));
  EXPECT_EQ(clicks, 0);
  float released = list->scrollPosition();
  Frames(30);
  EXPECT_GT(list->scrollPosition(), released + 50) << "inertia carries it on";
  Frames(600);
  // Rest is tested by comparing two readings ten frames apart, so the test does not depend on how
  // far the list coasts.
  float settled = list->scrollPosition();
  Frames(10);
  EXPECT_FLOAT_EQ(list->scrollPosition(), settled) << "and it comes to rest";
}

TEST_F(ScrollListTest, WheelScrollsTheListUnderThePointer) {
  // A negative wheel step moves towards later rows. The point is the centre of the viewport; 1800
  // further down is above its top edge at 1460.
  events.Scroll(Screen({540, 960}), {0, -2});
  EXPECT_FLOAT_EQ(list->scrollPosition(), 2 * list->wheelStep);
  events.Scroll(Screen({540, 1800}), {0, -2});  // outside the list
  EXPECT_FLOAT_EQ(list->scrollPosition(), 2 * list->wheelStep);
}

}  // namespace
