/*
 * Checks the timing, easing, killing and ownership of tweens by running the fixture's frames and
 * reading the values the tweens write. Most tests start from one shared float and one completion
 * counter: a tween reads its start through a getter, writes through a setter, and moves on as
 * frames pass. Since the frame length is fixed, the expected values can be worked out from the
 * elapsed time and the ease. Game time and real time are told apart by setting the time scale to
 * zero.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/EngineTestFixture.h"

using namespace engine;

namespace {

class TweenTest : public EngineTest {
 protected:
  float value = 0;
  int completions = 0;

  // Both lambdas go through the fixture's value, so a test can change the start by assigning value
  // before the tween reads it, and two such tweens write to the same float.
  tween::Tween ValueTo(float end, float seconds) {
    return tween::To([this] { return value; }, [this](float v) { value = v; }, end, seconds);
  }
};

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsReadWhenItEnds) {
  ValueTo(10, 1).SetDelay(0.5f).SetEase(tween::Ease::Linear);
  // 20 frames are 0.33 s, still inside the 0.5 s delay; the 10 further on bring it to 30 frames,
  // exactly the delay's end.
  Frames(20);
  EXPECT_FLOAT_EQ(value, 0);
  value = 4;  // changed during the delay: this is where it starts from
  Frames(10);  // the delay is over
  Seconds(0.5);
  EXPECT_NEAR(value, 7, 1e-3);  // half-way from 4 to 10
  Seconds(1);
  EXPECT_FLOAT_EQ(value, 10);
}

// A delay that the frame time does not divide ends part-way through a frame; the rest of that frame moves the
// tween on, in either time mode, so a delayed tween keeps its timing whatever the frame rate.
TEST_F(TweenTest, TheFramePastTheDelaysEndAdvancesTheTween) {
  // 0.125 s is 7.5 frames at 60 per second: the eighth frame is half delay, half tween.
  constexpr float kDelay = 0.125f;
  for (tween::TimeMode mode : {tween::TimeMode::Game, tween::TimeMode::Real}) {
    SCOPED_TRACE(mode == tween::TimeMode::Game ? "game time" : "real time");
    value = 0;
    completions = 0;
    ValueTo(12, 1).SetDelay(kDelay).SetEase(tween::Ease::Linear).SetTimeMode(mode);
    Frames(7);
    EXPECT_FLOAT_EQ(value, 0) << "still in the delay after 7 frames";
    Frames(1);
    // Eight frames are 0.1333 s, which leaves 0.0083 s of tween after the delay: 12 * 0.0083 is
    // about 0.1. The ninth frame makes it 0.025 s and 0.3.
    EXPECT_NEAR(value, 12 * (8 * kDt - kDelay), 1e-4) << "half a frame of tween";
    Frames(1);
    EXPECT_NEAR(value, 12 * (9 * kDt - kDelay), 1e-4);

    // A tween shorter than what is left of the frame ends in the frame its delay ends.
    float shortValue = 0;
    // 0.005 s is less than the 0.0083 s that remain of the eighth frame, so start, end and
    // completion all fall in that frame.
    tween::To([&shortValue] { return shortValue; }, [&shortValue](float v) { shortValue = v; }, 1, 0.005f)
        .SetDelay(kDelay)
        .SetTimeMode(mode)
        .OnComplete([this] { ++completions; });
    Frames(7);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(shortValue, 1);
    // Lets the one-second tween on value finish before the next mode resets value to 0; still
    // running, it would write over the new pass.
    Seconds(1);
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadratic) {
  ValueTo(1, 1);
  Seconds(0.5);
  EXPECT_NEAR(value, 0.75f, 1e-4);  // 1 - (1 - 0.5)^2
  Seconds(0.25);
  EXPECT_NEAR(value, 1 - 0.25f * 0.25f, 1e-4);
  EXPECT_EQ(tween::kDefaultEase, tween::Ease::OutQuad);
}

TEST_F(TweenTest, EasesStartAtZeroAndEndExactlyOnTheEnd) {
  const tween::Ease eases[] = {tween::Ease::Linear, tween::Ease::OutQuad, tween::Ease::InOutCubic,
                               tween::Ease::OutBack, tween::Ease::OutElastic, tween::Ease::OutBounce,
                               tween::Ease::Flash};
  for (tween::Ease e : eases) {
    SCOPED_TRACE(int(e));
    EXPECT_FLOAT_EQ(tween::Evaluate(e, 0), 0);
    EXPECT_FLOAT_EQ(tween::Evaluate(e, 1), 1);
    value = 0;
    ValueTo(3, 0.4f).SetEase(e);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 3);
  }
}

TEST_F(TweenTest, FlashBlinksBetweenStartAndEnd) {
  // Three legs: up, down, up.
  EXPECT_NEAR(tween::Evaluate(tween::Ease::Flash, 1.0f / 3, 3), 1, 1e-4);
  EXPECT_NEAR(tween::Evaluate(tween::Ease::Flash, 2.0f / 3, 3), 0, 1e-4);
  // Half of three legs is one and a half: halfway down the second leg, hence 0.5.
  EXPECT_NEAR(tween::Evaluate(tween::Ease::Flash, 0.5f, 3), 0.5f, 1e-4);
}

TEST_F(TweenTest, GameTimeHoldsAtTimeScaleZeroRealTimeRuns) {
  float real = 0;
  ValueTo(1, 0.5f);
  tween::To([&real] { return real; }, [&real](float v) { real = v; }, 1, 0.5f).SetTimeMode(tween::TimeMode::Real);
  Time::Current().timeScale = 0;
  Seconds(1);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_FLOAT_EQ(real, 1);
  // The same tween is picked up again from where it was held; it was neither dropped nor finished
  // while the scale was zero.
  Time::Current().timeScale = 1;
  Seconds(1);
  EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, GlobalDefaultModeAppliesToTweensMadeAfterIt) {
  ASSERT_EQ(tween::DefaultTimeMode(), tween::TimeMode::Game);  // each engine starts on game time
  float before = 0, after = 0, pinned = 0;
  // Made before the default changes, so it stays on game time and is held at 0 below: the mode is
  // settled when a tween is made, not looked up on each frame.
  tween::To([&] { return before; }, [&](float v) { before = v; }, 1, 0.5f);
  tween::SetDefaultTimeMode(tween::TimeMode::Real);
  tween::To([&] { return after; }, [&](float v) { after = v; }, 1, 0.5f);
  tween::To([&] { return pinned; }, [&](float v) { pinned = v; }, 1, 0.5f).SetTimeMode(tween::TimeMode::Game);
  Time::Current().timeScale = 0;
  Seconds(1);
  EXPECT_FLOAT_EQ(before, 0);
  EXPECT_FLOAT_EQ(after, 1);
  EXPECT_FLOAT_EQ(pinned, 0);
  tween::SetDefaultTimeMode(tween::TimeMode::Game);
}

TEST_F(TweenTest, CompletionRunsOnceAtTheEnd) {
  ValueTo(1, 0.5f).OnComplete([this] { ++completions; });
  Seconds(0.4);
  EXPECT_EQ(completions, 0);
  Seconds(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
  struct Case {
    bool complete;
    // A negative value stands for "wherever the kill found it". With the default ease, a quarter
    // of the way to 8 is about 8 * (1 - 0.75^2) = 3.5.
    float value;
    int completions;
  };
  const Case cases[] = {{false, -1, 0}, {true, 8, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complete);
    value = 0;
    completions = 0;
    tween::Tween t = ValueTo(8, 1).OnComplete([this] { ++completions; });
    Seconds(0.25);
    const float midway = value;
    ASSERT_GT(midway, 0);
    t.Kill(c.complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(value, c.value < 0 ? midway : c.value);
    Seconds(1);
    EXPECT_FLOAT_EQ(value, c.value < 0 ? midway : c.value);
    EXPECT_EQ(completions, c.completions);
    t.Kill(true);  // a dead reference does nothing
    EXPECT_EQ(completions, c.completions);
  }
}

TEST_F(TweenTest, KillByTargetKillsOnlyThatTargetsTweens) {
  int a = 0, b = 0;
  float other = 0;
  ValueTo(1, 1).SetTarget(&a);
  ValueTo(1, 1).SetTarget(&a).OnComplete([this] { ++completions; });
  tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetTarget(&b);
  // Both tweens on a are counted and jump to their end, but one of them has a callback, so
  // completions is 1. The second call finds nothing left and returns 0.
  EXPECT_EQ(tween::Kill(&a, true), 2);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tween::Kill(&a), 0);
  Seconds(1.1);
  EXPECT_FLOAT_EQ(other, 1);
}

TEST_F(TweenTest, KillBeforeItStartedWithCompletingJumpsToTheEnd) {
  value = 2;
  tween::Tween t = ValueTo(5, 1).SetDelay(1);
  // The delay is still running, so no start value has been needed yet; completing writes the end
  // all the same.
  t.Kill(true);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, PunchShakesAndReturnsToItsStart) {
  Vec3 pos{1, 2, 0};
  tween::Punch([&] { return pos; }, [&](Vec3 v) { pos = v; }, {0.5f, 0, 0}, 0.5f, 6);
  float farthest = 0;
  // 40 frames are 0.67 s, so the 0.5 s punch is over before the last comparison.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    farthest = std::max(farthest, std::fabs(pos.x - 1));
  }
  EXPECT_GT(farthest, 0.2f);
  EXPECT_EQ(pos, (Vec3{1, 2, 0}));
}

TEST_F(TweenTest, RotationTravelsTheWholeAngle) {
  Object* o = Object::Create("Wheel");
  tween::RotateTo(*o, {0, 0, 720}, 1).SetEase(tween::Ease::Linear);
  Seconds(0.75);
  EXPECT_NEAR(o->transform.localEulerAngles.z, 540, 0.5f);  // past one turn, not folded back
  Seconds(0.5);
  EXPECT_FLOAT_EQ(o->transform.localEulerAngles.z, 720);

  o->transform.localEulerAngles.z = 350;
  tween::RotateTo(*o, {0, 0, 10}, 1).SetEase(tween::Ease::Linear);
  // Halfway between 350 and 10 as plain numbers is 180. The short way round would pass 360 at this
  // moment.
  Seconds(0.5);
  EXPECT_NEAR(o->transform.localEulerAngles.z, 180, 0.5f);  // the long way down, not across 360
}

TEST_F(TweenTest, LinkedTweenDiesQuietlyWithItsObject) {
  Object* o = Object::Create("Bar");
  tween::ScaleTo(*o, {2, 2, 2}, 1).OnComplete([this] { ++completions; });
  Seconds(0.2);
  Destroy(o);
  Frames(1);
  // Runs past the tween's full second, so a zero count means the callback was dropped and is not
  // merely still to come.
  Seconds(1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, StartsAdvancingOnTheFrameAfterItWasMade) {
  ValueTo(1, 1).SetEase(tween::Ease::Linear);
  Frames(1);
  EXPECT_NEAR(value, kDt, 1e-5);
}

}  // namespace
