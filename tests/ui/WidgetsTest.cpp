/*
 * Checks the small widgets one by one: progress bar, type writer, toggle group, label, sprite,
 * item and loading overlay. The tests build bare objects, wire the widget's fields by hand and
 * then step time with Seconds or Frames, comparing what the widget has written to its images and
 * texts. Wiring comes before the first frame or activation wherever the widget picks up its
 * outputs there. The fixtures share one base that resets the global clock and tween mode.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestFixture.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/tween/Tween.h"
#include "ui/UIItem.h"
#include "ui/UILabel.h"
#include "ui/UILoading.h"
#include "ui/UIProgressBar.h"
#include "ui/UISprite.h"
#include "ui/UIToggle.h"
#include "ui/UITypeWriter.h"
#include "util/Utils.h"

using engine::Object;

namespace {

class WidgetTest : public EngineTest {
 protected:
  WidgetTest() {
    engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Game);
    engine::Time::Current().Reset();
  }
};

class ProgressBarTest : public WidgetTest {
 protected:
  UIProgressBar* bar = nullptr;
  engine::Image* fg = nullptr;

  // Builds a 400 wide bar that already shows the value. A sliced bar shows it as width, 400 × 0.75
  // = 300 with the fill left at 1; a plain one keeps the full width and shows it as fillAmount.
  void MakeBar(float value, bool sliced) {
    Object* o = Object::Create("Bar");
    bar = o->AddComponent<UIProgressBar>();
    Object* bg = o->AddChild("BG");
    bg->AddComponent<engine::RectTransform>()->sizeDelta = {400, 20};
    bar->BG = bg->AddComponent<engine::Image>();
    Object* f = o->AddChild("FG");
    f->AddComponent<engine::RectTransform>()->sizeDelta = {sliced ? 400 * value : 400, 20};
    fg = f->AddComponent<engine::Image>();
    fg->fillAmount = sliced ? 1 : value;
    bar->FG = fg;
    Object* thumb = o->AddChild("Thumb");
    // The y of 7 is there to show that following the fill moves the thumb in x alone.
    thumb->transform.localPosition = {0, 7, 0};
    bar->Thumb = thumb->AddComponent<engine::Image>();
    bar->Sliced = sliced;
    // Written straight to the field, so no tween is running when the test starts.
    bar->value = value;
  }
  float Width() const { return fg->rectTransform()->width(); }
};

TEST_F(ProgressBarTest, ALowerValueWrapsAroundThroughFullAndEmpty) {
  MakeBar(0.8f, false);
  // The value changes at once and the fill catches up over 0.3 s. It climbs 0.2 to full, restarts
  // at empty and climbs 0.2 more, so both legs take half the time.
  bar->SetValue(0.2f, false);
  EXPECT_FLOAT_EQ(bar->value, 0.2f);
  EXPECT_FLOAT_EQ(fg->fillAmount, 0.8f);
  Seconds(0.1);
  EXPECT_GT(fg->fillAmount, 0.8f);
  Seconds(0.05);  // t1 = 0.3 × 0.2 / 0.4: full, then empty in that frame
  EXPECT_EQ(fg->fillAmount, 0);
  Seconds(0.05);
  EXPECT_GT(fg->fillAmount, 0);
  EXPECT_LT(fg->fillAmount, 0.2f);
  Seconds(0.1 + kDt);
  EXPECT_FLOAT_EQ(fg->fillAmount, 0.2f);
}

TEST_F(ProgressBarTest, ReverseRunsStraightBack) {
  MakeBar(0.8f, false);
  // With the second argument true the fill shrinks directly from 0.8 to 0.2 over the same 0.3 s,
  // without passing full.
  bar->SetValue(0.2f, true);
  Seconds(0.15);
  EXPECT_LT(fg->fillAmount, 0.8f);
  EXPECT_GT(fg->fillAmount, 0.2f);
  Seconds(0.15 + kDt);
  EXPECT_FLOAT_EQ(fg->fillAmount, 0.2f);
}

TEST_F(ProgressBarTest, FromFullTheFirstLegIsSkipped) {
  MakeBar(1, false);
  bar->SetValue(0.5f, false);
  // Already full, so the climb to full has length 0 and the bar is emptied in the call. The second
  // leg then gets the whole 0.3 s.
  EXPECT_EQ(fg->fillAmount, 0);
  Seconds(0.15);
  EXPECT_GT(fg->fillAmount, 0);
  EXPECT_LT(fg->fillAmount, 0.5f);
  Seconds(0.15 + kDt);
  EXPECT_FLOAT_EQ(fg->fillAmount, 0.5f);
}

// Both legs have length 0 here, so sharing out the 0.3 s by length would be 0 / 0. The bar must
// still come to rest at empty.
TEST_F(ProgressBarTest, FromFullToEmptyEndsEmpty) {
  MakeBar(1, false);
  bar->SetValue(0, false);
  Frames(2);
  EXPECT_EQ(fg->fillAmount, 0);
}

TEST_F(ProgressBarTest, SlicedBarsWrapOnWidths) {
  MakeBar(0.75f, true);
  EXPECT_FLOAT_EQ(Width(), 300);
  bar->SetValue(0.25f, false);  // d1 = 100, d2 = 100: 0.15 s each
  Seconds(0.15);
  EXPECT_EQ(Width(), 0);
  // Resizing must change the width alone.
  EXPECT_FLOAT_EQ(fg->rectTransform()->height(), 20);
  Seconds(0.15 + kDt);
  EXPECT_FLOAT_EQ(Width(), 100);
  bar->SetValue(0.5f, false);
  Seconds(0.3 + kDt);
  EXPECT_FLOAT_EQ(Width(), 200);
}

// The thumb sits at (fill - 0.5) × 400 from the middle: 0.5 gives 0 and 0.25 gives -100. It is
// placed during the frame, hence Frames(1) after a change to the fill. It is hidden at 0.97 and
// back at 0.9.
TEST_F(ProgressBarTest, TheThumbSitsOnTheFillEdgeAndHidesNearTheEnd) {
  MakeBar(0.5f, false);
  Frames(1);
  EXPECT_TRUE(bar->Thumb->object().activeSelf());
  EXPECT_EQ(bar->Thumb->object().transform.localPosition, engine::Vec3(0, 7, 0));
  fg->fillAmount = 0.25f;
  Frames(1);
  EXPECT_FLOAT_EQ(bar->Thumb->object().transform.localPosition.x, -100);
  fg->fillAmount = 0.97f;
  Frames(1);
  EXPECT_FALSE(bar->Thumb->object().activeSelf());
  fg->fillAmount = 0.9f;
  Frames(1);
  EXPECT_TRUE(bar->Thumb->object().activeSelf());
}

class TypeWriterTest : public WidgetTest {
 protected:
  UITypeWriter* writer = nullptr;
  UILabel* label = nullptr;
  TypeWriterTest() {
    Object* o = Object::Create("Writer");
    writer = o->AddComponent<UITypeWriter>();
    label = o->AddComponent<UILabel>();
    writer->Label = label;
  }
};

TEST_F(TypeWriterTest, ThreeWordsOverFourAndAHalfSecondsStepEverySecond) {
  // Init only stores the content and leaves the writer finished; StartEffect begins the reveal and
  // shows the first word in the same call.
  writer->Init("a b c", 4.5f);
  EXPECT_TRUE(writer->IsFinished);
  writer->StartEffect();
  EXPECT_FALSE(writer->IsFinished);
  // Words are added with a space in front, so a partial text starts with one. The last step writes
  // the content as given, which is why "a b c" has none.
  EXPECT_EQ(label->text(), " a");
  Seconds(1 - kDt);
  EXPECT_EQ(label->text(), " a");
  Seconds(kDt);
  EXPECT_EQ(label->text(), " a b");
  Seconds(1);
  EXPECT_EQ(label->text(), "a b c");
  EXPECT_TRUE(writer->IsFinished);
  Seconds(3);
  EXPECT_EQ(label->text(), "a b c");
}

TEST_F(TypeWriterTest, ASingleWordOrNothingFinishesOnTheFirstStep) {
  for (const char* content : {"word", ""}) {
    writer->Init(content, 2);
    writer->StartEffect();
    EXPECT_TRUE(writer->IsFinished) << content;
    EXPECT_EQ(label->text(), content);
    // No step may stay scheduled once the text is complete.
    EXPECT_FALSE(writer->IsInvoking(UITypeWriter::kStepCall));
  }
}

TEST_F(TypeWriterTest, FinishAndRestart) {
  writer->Init("one two three four", 6);
  writer->StartEffect();
  // Shows the whole text, rewinds to the first word and stops the steps; three more seconds change
  // nothing.
  writer->FinishEffect();
  EXPECT_EQ(label->text(), "one two three four");
  EXPECT_EQ(writer->wordIndex, 0);
  Seconds(3);
  EXPECT_EQ(label->text(), "one two three four");
  writer->StartEffect();
  EXPECT_EQ(label->text(), " one");
  // A duration of 0 leaves no time to spread the words over, so the start is also the finish.
  writer->Duration = 0;
  writer->StartEffect();
  EXPECT_TRUE(writer->IsFinished);
}

TEST_F(TypeWriterTest, AutoStartRevealsWhenTheComponentStarts) {
  auto* w = Object::Create("Auto")->AddComponent<UITypeWriter>();
  w->Label = label;
  w->AutoStart = true;
  w->Init("x y", 3);
  // The reveal begins when the component starts, on its first frame, so the label, flag and
  // content have to be set before it.
  Frames(1);
  EXPECT_EQ(label->text(), " x");
}

TEST_F(WidgetTest, SelectingTheSecondOfThreeTogglesFiresOnlyItsEvent) {
  auto* group = Object::Create("Group")->AddComponent<UIToggleGroup>();
  std::vector<int> fired(3);
  std::vector<Object*> marks;
  for (int i = 0; i < 3; ++i) {
    Object* o = group->object().AddChild("lsToggle" + std::to_string(i));
    auto* t = o->AddComponent<UIToggle>();
    t->group = group;
    marks.push_back(o->AddChild("on"));
    // The first object is shown while the toggle is selected. The second may be null, as here.
    t->toggleObj = {marks.back(), nullptr};
    // The index is captured by value, so a toggle raises its own slot after the loop has moved on.
    t->OnToggleEvent = [&fired, i] { ++fired[size_t(i)]; };
    group->listToggle.emplace_back(t);
  }
  group->listToggle[1]->Select();
  EXPECT_EQ(fired, (std::vector{0, 1, 0}));
  EXPECT_FALSE(marks[0]->activeSelf());
  EXPECT_TRUE(marks[1]->activeSelf());
  EXPECT_FALSE(marks[2]->activeSelf());

  auto* stranger = Object::Create("Stranger")->AddComponent<UIToggle>();
  // A toggle outside the list matches none of the three, so the group switches its members off and
  // fires no event of theirs.
  group->Select(stranger);
  EXPECT_FALSE(marks[1]->activeSelf());
  EXPECT_EQ(fired, (std::vector{0, 1, 0}));
}

TEST_F(WidgetTest, LabelWritesEveryPresentOutputAndReadsBackWithout) {
  Object* o = Object::Create("Label");
  auto* bare = o->AddComponent<UILabel>();
  bare->SetText("no outputs");
  // With no outputs the label keeps the text itself and can still return it.
  EXPECT_EQ(bare->text(), "no outputs");

  Object* both = Object::Create("Both");
  auto* label = both->AddComponent<UILabel>();
  auto* plain = both->AddChild("plain")->AddComponent<engine::Text>();
  auto* rich = both->AddChild("rich")->AddComponent<engine::Text>();
  plain->color = engine::Color(1, 0, 0);
  rich->color = engine::Color(0, 0, 1);
  label->plainText = plain;
  label->richText = rich;
  // The label takes its colour from its outputs during this frame. They differ so that the test
  // can tell which one it used.
  Frames(1);
  EXPECT_EQ(label->color(), engine::Color(0, 0, 1));  // the rich text's colour wins
  label->SetText("42");
  EXPECT_EQ(plain->text, "42");
  EXPECT_EQ(rich->text, "42");
  label->SetColor(engine::Color(0, 1, 0));
  EXPECT_EQ(plain->color, engine::Color(0, 1, 0));
  label->Hide();
  // Hiding switches off the text components themselves.
  EXPECT_FALSE(plain->enabled());
  EXPECT_FALSE(rich->enabled());
}

TEST_F(WidgetTest, SpriteAndItemSkipWhatIsMissing) {
  Object* o = Object::Create("Item");
  auto* item = o->AddComponent<UIItem>();
  item->Init("icon_gold", 1234567);  // neither icon nor label: nothing to write
  EXPECT_EQ(item->CodeName, "icon_gold");

  auto* label = o->AddChild("QuantityLb")->AddComponent<UILabel>();
  auto* sprite = o->AddChild("ItemIcon")->AddComponent<UISprite>();
  auto* image = sprite->object().AddComponent<engine::Image>();
  // The sprite finds the Image on its own object during this frame, so Init and SetAlpha have to
  // come after it.
  Frames(1);
  EXPECT_EQ(sprite->image.get(), image);  // taken from its own object
  item->QuantityLb = label;
  item->ItemIcon = sprite;
  item->Init("icon_life", 1234567);
  EXPECT_EQ(label->text(), Utils::ToFormatString(1234567));
  EXPECT_EQ(image->sprite, nullptr);  // no atlas: left as it was
  // Changes alpha alone; red, green and blue stay at 1.
  sprite->SetAlpha(0.5f);
  EXPECT_EQ(image->color, engine::Color(1, 1, 1, 0.5f));
}

TEST_F(WidgetTest, LoadingOverlayCyclesItsDotsAndRefillsOnEveryShow) {
  Object* o = Object::Create("Loading");
  // Inactive while it is wired up, so the first activation already finds its text and image.
  o->SetActive(false);
  auto* loading = o->AddComponent<UILoading>();
  auto* txt = o->AddChild("txt")->AddComponent<engine::Text>();
  txt->text = "Loading";
  auto* img = o->AddChild("img")->AddComponent<engine::Image>();
  loading->txt = txt;
  loading->img = img;
  o->SetActive(true);
  EXPECT_EQ(img->fillAmount, 0);
  const char* cycle[] = {"Loading\n..", "Loading\n...", "Loading\n.", "Loading\n.."};
  Seconds(0.5 - kDt);
  EXPECT_EQ(txt->text, "Loading");
  for (const char* expected : cycle) {
    // Crosses the half-second mark by kDt, then stops kDt before the next, so the text is checked
    // right as it changes at 0.5, 1.0, 1.5 and 2.0 s. The dots go 2, 3, 1, 2.
    Seconds(kDt);
    EXPECT_EQ(txt->text, expected);
    Seconds(0.5 - kDt);
  }
  EXPECT_GT(img->fillAmount, 0.5f);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(img->fillAmount, 1);

  o->SetActive(false);
  const std::string hiddenText = txt->text;
  Seconds(2);
  EXPECT_EQ(txt->text, hiddenText);  // stopped while hidden
  // Showing again restarts both the fill and the dots. The dots are added to the plain "Loading",
  // not to the text left from the last showing.
  o->SetActive(true);
  EXPECT_EQ(img->fillAmount, 0);
  EXPECT_EQ(loading->x, 0);
  Seconds(0.5);
  EXPECT_EQ(txt->text, "Loading\n..");
}

}  // namespace
