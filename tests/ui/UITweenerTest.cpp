/*
 * Checks UITweener, which plays a list of steps on one element, and UITweenPlayer, which plays a
 * list of tweeners together. A step holds its kind, delay, duration, start value and end value.
 * AnimIn jumps to the start values and runs to the end values, AnimOut does the reverse, and a
 * finish event follows once the longest delay plus duration has passed. The fixtures count those
 * events, and Seconds moves the shared game clock that both delays and tweens follow.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestFixture.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/tween/Tween.h"
#include "ui/UITweenPlayer.h"
#include "ui/UITweener.h"

using engine::Object;
using Step = UITweener::AnimUISetup;
using Anim = UITweener::ANIM;

namespace {

class UITweenerTest : public EngineTest {
 protected:
  // Shared by the tweeners a test builds with Make, so two that finish add 2.
  int forward = 0;
  int reverse = 0;

  // The tween time mode and the clock are global, so both are set again before the test body to
  // drop what an earlier test left.
  UITweenerTest() {
    engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Game);
    engine::Time::Current().Reset();
  }

  // A tweener on its own object animating a child element.
  UITweener* Make(std::vector<Step> steps, engine::Vec3 origin = {}) {
    Object* o = Object::Create("Tweener");
    Object* element = o->AddChild("Element");
    auto* t = o->AddComponent<UITweener>();
    t->Root = element->AddComponent<engine::CanvasGroup>();
    t->Anims = std::move(steps);
    t->originPos = origin;
    t->OnForwardFinish.AddListener(this, [this] { ++forward; });
    t->OnReserveFinish.AddListener(this, [this] { ++reverse; });
    return t;
  }
  // The transform of the animated child, not of the object that carries the tweener.
  static engine::Transform& Tr(UITweener* t) { return t->Root->object().transform; }
};

// With a length of 0 there is nothing to wait for, so both events fire inside the call, before a
// frame has passed.
TEST_F(UITweenerTest, NoStepsFinishesInTheSameCall) {
  UITweener* t = Make({});
  EXPECT_EQ(t->MaxDuration(), 0);
  t->AnimIn();
  EXPECT_EQ(forward, 1);
  t->AnimOut();
  EXPECT_EQ(reverse, 1);
}

TEST_F(UITweenerTest, MoveLeftRunsFromTheOffsetToOriginAndBack) {
  // The offset runs from 300 to 0 and is taken to the left of the origin: 0 - 300 = -300 at the
  // start and 0 at the end. The y of 100 comes from the origin and must survive both directions.
  UITweener* t = Make({{Anim::MOVE_LEFT, 0, 0.5f, 300, 0}}, {0, 100, 0});
  t->AnimIn();
  EXPECT_EQ(Tr(t).localPosition, engine::Vec3(-300, 100, 0));
  Seconds(0.25);
  EXPECT_GT(Tr(t).localPosition.x, -300);
  EXPECT_LT(Tr(t).localPosition.x, 0);
  Seconds(0.25 + kDt);
  EXPECT_EQ(Tr(t).localPosition, engine::Vec3(0, 100, 0));
  t->AnimOut();
  EXPECT_EQ(Tr(t).localPosition, engine::Vec3(0, 100, 0));
  Seconds(0.5 + kDt);
  EXPECT_EQ(Tr(t).localPosition, engine::Vec3(-300, 100, 0));
}

TEST_F(UITweenerTest, EachDirectionIsRelativeToTheOrigin) {
  struct Case {
    Anim anim;
    engine::Vec3 at10;
  } cases[] = {{Anim::MOVE_LEFT, {-10, 5, 0}},
               {Anim::MOVE_RIGHT, {10, 5, 0}},
               {Anim::MOVE_UP, {0, 15, 0}},
               {Anim::MOVE_DOWN, {0, -5, 0}}};
  for (const auto& c : cases) {
    UITweener* t = Make({{c.anim, 0, 1, 10, 0}}, {0, 5, 0});
    // Reset and Complete apply the start and end values without playing. With an origin y of 5, an
    // offset of 10 gives 15 for up and -5 for down.
    t->Reset();
    EXPECT_EQ(Tr(t).localPosition, c.at10) << int(c.anim);
    t->Complete();
    EXPECT_EQ(Tr(t).localPosition, engine::Vec3(0, 5, 0)) << int(c.anim);
  }
}

TEST_F(UITweenerTest, FinishComesAtMaxDurationAndLandsOnTheEndValues) {
  // Lengths are delay plus duration: 0.1 + 0.3 = 0.4, 0 + 0.2 = 0.2 and 5 + 5 = 10. The largest
  // decides when the finish event comes.
  UITweener* t = Make({{Anim::FADE, 0.1f, 0.3f, 0, 1}, {Anim::SCALE, 0, 0.2f, 0.8f, 1}, {Anim::NONE, 5, 5, 0, 0}});
  EXPECT_FLOAT_EQ(t->MaxDuration(), 10);  // an empty step still counts; drop it to see the 0.4
  t->Anims.pop_back();
  EXPECT_FLOAT_EQ(t->MaxDuration(), 0.4f);
  t->AnimIn();
  // The fade still has 0.1 s of delay to wait, yet its start value is applied at once.
  EXPECT_EQ(t->Root->alpha, 0);
  EXPECT_FLOAT_EQ(Tr(t).localScale.x, 0.8f);
  Seconds(0.4 - kDt);
  EXPECT_EQ(forward, 0);
  Seconds(kDt);
  EXPECT_EQ(forward, 1);
  EXPECT_EQ(t->Root->alpha, 1);
  EXPECT_EQ(Tr(t).localScale, engine::Vec3(1, 1, 1));
}

TEST_F(UITweenerTest, ReverseFinishLandsOnTheStartValues) {
  UITweener* t = Make({{Anim::FADE, 0, 0.3f, 0.2f, 1}});
  // No AnimIn comes first: AnimOut itself puts alpha on the end value 1 before running down to
  // 0.2.
  t->AnimOut();
  EXPECT_EQ(t->Root->alpha, 1);
  Seconds(0.3 + kDt);
  EXPECT_EQ(reverse, 1);
  EXPECT_FLOAT_EQ(t->Root->alpha, 0.2f);
}

// The fade ends at 0.2 s and the scale at 0.6 s. The object hides at the earlier time, before the
// finish event would be due.
TEST_F(UITweenerTest, HideInFinishHidesWhenTheFirstStepEnds) {
  UITweener* t = Make({{Anim::FADE, 0, 0.2f, 0, 1}, {Anim::SCALE, 0, 0.6f, 0.5f, 1}});
  t->HideInFinish = true;
  t->AnimIn();
  Seconds(0.2 - kDt);
  EXPECT_TRUE(t->object().activeSelf());
  Seconds(2 * kDt);
  EXPECT_FALSE(t->object().activeSelf());
  Seconds(1);
  EXPECT_EQ(forward, 0);  // hidden: its finish was dropped with it
}

TEST_F(UITweenerTest, AutoPlayReplaysOnEveryActivation) {
  UITweener* t = Make({{Anim::FADE, 0, 0.2f, 0, 1}});
  t->AutoPlay = true;
  // AutoPlay was switched on while the object was already active, so it takes effect with the next
  // activation.
  t->object().SetActive(false);
  t->object().SetActive(true);
  EXPECT_EQ(t->Root->alpha, 0);
  Seconds(0.2 + kDt);
  EXPECT_EQ(forward, 1);
  t->object().SetActive(false);
  t->object().SetActive(true);
  EXPECT_EQ(t->Root->alpha, 0);
}

TEST_F(UITweenerTest, DelaysAndFinishesWaitWhileGameTimeStands) {
  UITweener* t = Make({{Anim::FADE, 0.1f, 0.1f, 0, 1}});
  t->AnimIn();
  engine::Time::Current().timeScale = 0;
  Seconds(1);
  EXPECT_EQ(t->Root->alpha, 0);
  EXPECT_EQ(forward, 0);
  engine::Time::Current().timeScale = 1;
  // The second spent at time scale 0 used up neither the delay nor the fade, so the whole 0.1 +
  // 0.1 s is still to come.
  Seconds(0.2 + kDt);
  EXPECT_EQ(forward, 1);
}

class UITweenPlayerTest : public UITweenerTest {
 protected:
  // Events of the player itself, kept apart from the counters its tweeners raise.
  int playerForward = 0;
  int playerReverse = 0;

  UITweenPlayer* MakePlayer(std::vector<UITweener*> tweeners) {
    auto* p = Object::Create("Player")->AddComponent<UITweenPlayer>();
    for (auto* t : tweeners) p->ListTween.emplace_back(t);
    p->OnForwardFinish.AddListener(this, [this] { ++playerForward; });
    p->OnReserveFinish.AddListener(this, [this] { ++playerReverse; });
    return p;
  }
};

TEST_F(UITweenPlayerTest, AnInactiveTweenerIsNotPlayedButItsLengthCounts) {
  UITweener* a = Make({{Anim::FADE, 0, 0.2f, 0, 1}});
  UITweener* b = Make({{Anim::FADE, 0, 0.3f, 0, 1}});
  UITweener* idle = Make({{Anim::FADE, 0, 0.8f, 0.5f, 1}});
  idle->object().SetActive(false);
  idle->Root->alpha = 0.7f;
  // The null entry checks that the list may have gaps: it adds no length and is passed over when
  // playing.
  UITweenPlayer* p = MakePlayer({a, b, idle, nullptr});
  EXPECT_FLOAT_EQ(p->MaxDuration(), 0.8f);
  p->PlayForward();
  EXPECT_EQ(idle->Root->alpha, 0.7f);  // not reset
  Seconds(0.3 + kDt);
  EXPECT_EQ(forward, 2);  // each played tweener finishes on its own
  EXPECT_EQ(playerForward, 0);
  // Now 0.8 s in, the length of the idle tweener, although the two played ones ended at 0.2 and
  // 0.3 s.
  Seconds(0.5);
  EXPECT_EQ(playerForward, 1);
}

// Plays at 0 and 0.2 s report at 0.4 and 0.6 s; the second neither cancels nor delays the first
// report.
TEST_F(UITweenPlayerTest, TwoPlaysWithinItsLengthReportTwice) {
  UITweenPlayer* p = MakePlayer({Make({{Anim::SCALE, 0, 0.4f, 0, 1}})});
  p->PlayForward();
  Seconds(0.2);
  p->PlayForward();
  Seconds(0.2 + kDt);
  EXPECT_EQ(playerForward, 1);
  Seconds(0.2);
  EXPECT_EQ(playerForward, 2);
}

TEST_F(UITweenPlayerTest, AnEmptyListFinishesAtOnce) {
  UITweenPlayer* p = MakePlayer({});
  p->PlayReserve();
  EXPECT_EQ(playerReverse, 1);
  p->PlayForward();
  EXPECT_EQ(playerForward, 1);
}

TEST_F(UITweenPlayerTest, ReserveCompletesThenRunsBack) {
  UITweener* a = Make({{Anim::MOVE_UP, 0, 0.3f, 50, 0}});
  UITweenPlayer* p = MakePlayer({a});
  p->PlayReserve();
  // The element jumps to its end value, offset 0, in the call, then runs back up to 50.
  EXPECT_EQ(Tr(a).localPosition, engine::Vec3(0, 0, 0));
  Seconds(0.3 + kDt);
  EXPECT_EQ(Tr(a).localPosition, engine::Vec3(0, 50, 0));
  EXPECT_EQ(playerReverse, 1);
  EXPECT_EQ(reverse, 1);
}

}  // namespace
