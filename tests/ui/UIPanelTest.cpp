/*
 * Plays panels through OnAppear and Close and checks position, scale, alpha, hooks and visibility
 * at chosen moments between. A test fills a PanelSetup, MakeGui turns it into a template, NewPanel
 * yields the panel, and Seconds then moves time forward while the tweens run. OnAppear starts the
 * in transition and, when given a time, the automatic close; Close dismisses the popup and plays
 * the out transition, which hides the object at its end. Expected offsets come from a 1080 × 1920
 * screen: a full screen on the way in, a quarter on the way out.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using engine::Object;
using In = UIPanel::ANIM_IN;
using Out = UIPanel::ANIM_OUT;

namespace {

class UIPanelTest : public UiTest {
 protected:
  // Raised by the completion hooks that Make attaches. Tests that call NewPanel themselves leave
  // both counters at 0.
  int inHooks = 0;
  int outHooks = 0;

  // Builds a manager with this one template and hooks the counters up before OnAppear, so a
  // transition that completes early would still be counted. Call it once per panel, since a second
  // call on the same panel would count twice.
  TestPanel* Make(PanelSetup setup) {
    MakeGui({setup});
    TestPanel* p = gui->NewPanel<TestPanel>(setup.id);
    p->animInCompletedEvent.push_back([this] { ++inHooks; });
    p->animOutCompletedEvent.push_back([this] { ++outHooks; });
    return p;
  }
  static engine::Vec3 Pos(TestPanel* p) { return p->Root->object().transform.localPosition; }
  // Reads RootGraphic without a null check, so the setup must have fadeGroup on.
  static float Alpha(TestPanel* p) { return p->RootGraphic->alpha; }
};

TEST_F(UIPanelTest, FromTopJumpsAScreenUpThenSlidesDownAfterItsDelayWhileFadingIn) {
  TestPanel* p = Make({UI_PANEL::PopupSetting, In::FROM_TOP, Out::NONE, true, 0.6f, 0.5f, 0.2f});
  p->OnAppear(0);
  EXPECT_EQ(Pos(p), engine::Vec3(0, 1920, 0));
  EXPECT_EQ(Alpha(p), 0);
  // Stops kDt short of the 0.2 s delay. The start pose must already be in place during the wait,
  // or the panel would flash at its rest position first.
  Seconds(0.2 - kDt);
  EXPECT_EQ(Pos(p), engine::Vec3(0, 1920, 0));  // still waiting out the delay
  EXPECT_EQ(Alpha(p), 0);
  Seconds(0.3);
  EXPECT_GT(Pos(p).y, 0);
  EXPECT_LT(Pos(p).y, 1920);
  EXPECT_EQ(Pos(p).x, 0);
  Seconds(0.15 + kDt);  // 0.2 + 0.75 × 0.6: the fade is done before the slide
  EXPECT_FLOAT_EQ(Alpha(p), 1);
  EXPECT_GT(Pos(p).y, 0);
  EXPECT_EQ(inHooks, 0);
  // The clock is now at 0.2 + 0.3 + 0.15 + 0.15 = 0.8 s, which is the delay plus the 0.6 s slide,
  // so the hook is due here and not at the end of the fade.
  Seconds(0.15);
  EXPECT_EQ(Pos(p), engine::Vec3(0, 0, 0));
  EXPECT_EQ(inHooks, 1);
}

// One panel is reused for the whole table, so a case also shows that the previous one left nothing
// behind in position, scale or alpha.
TEST_F(UIPanelTest, EveryInTransitionStartsWhereItsTableSaysAndEndsAtRest) {
  struct Case {
    In in;
    engine::Vec3 start;
    float startScale;
    float startAlpha;
  } cases[] = {
      {In::FROM_LEFT, {-1080, 0, 0}, 1, 0}, {In::FROM_RIGHT, {1080, 0, 0}, 1, 0},
      {In::FROM_BOT, {0, -1920, 0}, 1, 0},  {In::FROM_SCALE, {0, 0, 0}, 0.94f, 0},
      {In::FADE_ALPHA, {0, 0, 0}, 1, 0},
  };
  MakeGui({{UI_PANEL::PopupSetting}});
  TestPanel* p = gui->NewPanel<TestPanel>(UI_PANEL::PopupSetting);
  int hooks = 0;
  p->animInCompletedEvent.push_back([&hooks] { ++hooks; });
  for (const auto& c : cases) {
    // Must be set before OnAppear, which applies the start pose in the same call.
    p->animIn = c.in;
    p->OnAppear(0);
    EXPECT_EQ(Pos(p), c.start) << int(c.in);
    EXPECT_FLOAT_EQ(p->Root->object().transform.localScale.x, c.startScale) << int(c.in);
    EXPECT_EQ(Alpha(p), c.startAlpha) << int(c.in);
    const int before = hooks;
    // 0.5 s is the default inTime of PanelSetup; the extra kDt steps past the end.
    Seconds(0.5 + kDt);
    EXPECT_EQ(Pos(p), engine::Vec3(0, 0, 0)) << int(c.in);
    EXPECT_FLOAT_EQ(p->Root->object().transform.localScale.x, 1) << int(c.in);
    EXPECT_FLOAT_EQ(Alpha(p), 1) << int(c.in);
    EXPECT_EQ(hooks, before + 1) << int(c.in);
  }
}

TEST_F(UIPanelTest, ToLeftSlidesAQuarterScreenFadingOutThenHides) {
  TestPanel* p = Make({UI_PANEL::PopupSetting, In::NONE, Out::TO_LEFT, true, 0.5f, 0.4f});
  p->OnAppear(0);
  EXPECT_EQ(inHooks, 0);  // NONE runs no in-hooks
  p->Close();
  EXPECT_TRUE(p->object().activeSelf());
  EXPECT_TRUE(gui->showingPopups.empty());  // dismissed at once, not after the move
  Seconds(0.3);                             // 0.75 × 0.4: transparent already
  EXPECT_FLOAT_EQ(Alpha(p), 0);
  // At 0.3 of 0.4 s the slide is still short of its end at -270, a quarter of 1080, although the
  // fade is over. Hiding has to wait for the slide, the longer of the two.
  EXPECT_LT(Pos(p).x, 0);
  EXPECT_GT(Pos(p).x, -270);
  EXPECT_TRUE(p->object().activeSelf());
  Seconds(0.1 + kDt);
  EXPECT_FLOAT_EQ(Pos(p).x, -270);
  EXPECT_EQ(outHooks, 1);
  EXPECT_FALSE(p->object().activeSelf());
}

// Ends are quarter screens, 1920 / 4 = 480 and 1080 / 4 = 270. With the default In::NONE the panel
// is at rest as soon as it appears, so Close can follow at once.
TEST_F(UIPanelTest, EveryOutTransitionEndsWhereItsTableSays) {
  struct Case {
    Out out;
    engine::Vec3 end;
    float endScale;
  } cases[] = {
      {Out::TO_TOP, {0, 480, 0}, 1},  {Out::TO_RIGHT, {270, 0, 0}, 1}, {Out::TO_BOT, {0, -480, 0}, 1},
      {Out::TO_SCALE, {0, 0, 0}, 0.94f}, {Out::FADE_ALPHA, {0, 0, 0}, 1},
  };
  MakeGui({{UI_PANEL::PopupSetting}});
  for (const auto& c : cases) {
    TestPanel* p = gui->NewPanel<TestPanel>(UI_PANEL::PopupSetting);
    // Clears the offset the previous case may have left, so that the end column is measured from
    // the origin.
    p->Root->object().transform.localPosition = {};
    p->animOut = c.out;
    p->OnAppear(0);
    p->Close();
    Seconds(0.5 + kDt);
    EXPECT_EQ(Pos(p), c.end) << int(c.out);
    EXPECT_FLOAT_EQ(p->Root->object().transform.localScale.x, c.endScale) << int(c.out);
    EXPECT_FLOAT_EQ(Alpha(p), 0) << int(c.out);
    EXPECT_FALSE(p->object().activeSelf()) << int(c.out);
  }
}

TEST_F(UIPanelTest, NoneOutHidesInTheSameCallAndCancelsTheAutomaticClose) {
  TestPanel* p = Make({UI_PANEL::PopupWarning});
  // A dismiss time above zero schedules kCloseCall; the tests that pass 0 stay open until Close.
  p->OnAppear(2);
  EXPECT_TRUE(p->IsInvoking(UIPanel::kCloseCall));
  p->Close();
  EXPECT_FALSE(p->object().activeSelf());
  EXPECT_FALSE(p->IsInvoking(UIPanel::kCloseCall));
  EXPECT_EQ(p->unregisters, 1);
}

// The first show would close at 2 s. The second comes at 1.5 s and moves that to 3.5 s, so the
// panel must be open at 2.5 s and gone just after 3.5 s.
TEST_F(UIPanelTest, AShowWithinTheDismissTimeReschedulesTheAutomaticClose) {
  MakeGui({{UI_PANEL::PopupWarning}});
  TestPanel* p = TestPanel::Show(*gui, UI_PANEL::PopupWarning, 2);
  Seconds(1.5);
  TestPanel::Show(*gui, UI_PANEL::PopupWarning, 2);
  Seconds(1.0);  // 2.5 s after the first show
  EXPECT_TRUE(p->object().activeSelf());
  EXPECT_EQ(gui->GetTopPopup(), p);
  Seconds(1.0 + kDt);
  EXPECT_FALSE(p->object().activeSelf());
  EXPECT_TRUE(gui->showingPopups.empty());  // closed with dismissal
  EXPECT_EQ(p->unregisters, 1);             // once: the earlier close never ran
}

// The last setup field puts the transitions on real time, while the dismiss timer keeps to game
// time. A paused game therefore shows the panel fully but does not use up its time.
TEST_F(UIPanelTest, TheAutomaticCloseWaitsWhileGameTimeStands) {
  TestPanel* p = Make({UI_PANEL::PopupWarning, In::FROM_RIGHT, Out::TO_RIGHT, true, 0.5f, 0.5f, 0, true});
  p->OnAppear(1);
  engine::Time::Current().timeScale = 0;
  Seconds(0.5 + kDt);
  EXPECT_EQ(Pos(p), engine::Vec3(0, 0, 0));  // real-time transition played through the pause
  EXPECT_EQ(inHooks, 1);
  Seconds(2);
  EXPECT_TRUE(p->object().activeSelf());
  EXPECT_EQ(p->unregisters, 0);
  engine::Time::Current().timeScale = 1;
  // The full second is needed after the pause, because none of the 2.5 s spent at time scale 0
  // counted.
  Seconds(1 + kDt);
  EXPECT_EQ(p->unregisters, 1);  // closing: the out-slide runs
  Seconds(0.5 + kDt);
  EXPECT_FALSE(p->object().activeSelf());
}

TEST_F(UIPanelTest, AShowDuringTheOutTransitionStopsItAndStartsTheInTransitionAgain) {
  TestPanel* p = Make({UI_PANEL::PopupSetting, In::FROM_BOT, Out::TO_TOP, true, 0.5f, 0.5f});
  p->OnAppear(0);
  Seconds(0.5 + kDt);
  p->Close();
  Seconds(0.25);
  EXPECT_GT(Pos(p).y, 0);
  // Repeats by hand the NewPanel then OnAppear order of TestPanel::Show, since Close has already
  // taken the popup off the showing list.
  gui->NewPanel(UI_PANEL::PopupSetting);
  p->OnAppear(0);
  EXPECT_EQ(Pos(p), engine::Vec3(0, -1920, 0));
  EXPECT_EQ(Alpha(p), 0);
  Seconds(0.5 + kDt);
  EXPECT_TRUE(p->object().activeSelf());
  // A stopped out transition must not run its hooks or hide the object later, which would close
  // the panel the user has just reopened.
  EXPECT_EQ(outHooks, 0);
  EXPECT_EQ(Pos(p), engine::Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(Alpha(p), 1);
  EXPECT_EQ(inHooks, 2);
}

TEST_F(UIPanelTest, ACloseDuringTheInTransitionLeavesItsTweensRunning) {
  // The in-slide ends at 0.5 s. The out-slide starts with Close at 0.25 s and lasts 0.8 s, so it
  // ends at 1.05 s and the two overlap for a quarter second.
  TestPanel* p = Make({UI_PANEL::PopupSetting, In::FROM_LEFT, Out::TO_RIGHT, false, 0.5f, 0.8f});
  p->OnAppear(0);
  Seconds(0.25);
  const float x = Pos(p).x;
  p->Close();
  Seconds(0.3);
  EXPECT_EQ(inHooks, 1);  // the in-slide still ended and ran its hooks
  EXPECT_NE(Pos(p).x, x);
  Seconds(0.5 + kDt);
  EXPECT_FALSE(p->object().activeSelf());
  EXPECT_EQ(outHooks, 1);
}

// A skipped transition does not complete, so no hook runs and Close leaves the object active. One
// show and one close log two errors.
TEST_F(UIPanelTest, FadeTransitionsWithoutAFadeGroupSkipAndSaySo) {
  TestPanel* p = Make({UI_PANEL::PopupSetting, In::FADE_ALPHA, Out::FADE_ALPHA, false});
  p->OnAppear(0);
  Seconds(1);
  EXPECT_EQ(inHooks, 0);
  p->Close();
  Seconds(1);
  EXPECT_TRUE(p->object().activeSelf());
  EXPECT_EQ(errors.size(), 2u);
}

// With game time stopped the panel's own fade still reaches 0, but the scale tween stands still.
// Hiding hangs on the scale tween, so the object stays active.
TEST_F(UIPanelTest, TheScaleOutRunsOnTheDefaultTimeModeNotThePanels) {
  TestPanel* p = Make({UI_PANEL::PopupSetting, In::NONE, Out::TO_SCALE, true, 0.5f, 0.5f, 0, true});
  p->OnAppear(0);
  engine::Time::Current().timeScale = 0;
  p->Close();
  Seconds(1);
  EXPECT_FLOAT_EQ(Alpha(p), 0);  // the side fade is the panel's, on real time
  EXPECT_FLOAT_EQ(p->Root->object().transform.localScale.x, 1);
  EXPECT_TRUE(p->object().activeSelf());

  // Game time is still stopped here, so the hide below can come only from the new default. UiTest
  // sets the default back to Game when the test ends.
  engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Real);
  p->OnAppear(0);
  p->Close();
  Seconds(0.5 + kDt);
  EXPECT_FALSE(p->object().activeSelf());
}

}  // namespace

namespace {

TEST_F(UIPanelTest, InTransitionsWithoutAStartPositionBringAPanelMovedOutBackToRest) {
  for (In in : {In::NONE, In::FADE_ALPHA, In::FROM_SCALE}) {
    MakeGui({{UI_PANEL::PopupSetting, in, Out::TO_LEFT}});
    TestPanel* p = TestPanel::Show(*gui, UI_PANEL::PopupSetting);
    Seconds(0.5 + kDt);
    p->Close();
    Seconds(0.5 + kDt);
    // Both asserts guard the premise: unless the panel is hidden a quarter screen to the left,
    // finding it at rest later would prove nothing.
    ASSERT_FALSE(p->object().activeSelf());
    ASSERT_EQ(Pos(p).x, -270);
    TestPanel::Show(*gui, UI_PANEL::PopupSetting);
    Seconds(0.5 + kDt);
    EXPECT_EQ(Pos(p), engine::Vec3(0, 0, 0)) << int(in);
    engine::Destroy(&gui->object());
    Frames(1);
  }
}

}  // namespace

namespace {

TEST_F(UIPanelTest, ATemplateWithoutRootShowsAndHidesAtOnceAndSaysSo) {
  MakeGui({{UI_PANEL::PopupSetting, In::FROM_TOP, Out::TO_TOP}});
  TestPanel* p = gui->NewPanel<TestPanel>(UI_PANEL::PopupSetting);
  // Cleared between NewPanel and OnAppear, so the panel is created normally and first meets the
  // missing Root when it is shown.
  p->Root = {};
  p->OnAppear(0);
  // A fatal assert, because the next lines index errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("PopupSetting"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Root"), std::string::npos) << errors[0];
  p->Close();
  EXPECT_FALSE(p->object().activeSelf());
}

}  // namespace
