/*
 * Plays the small test skeleton's animations on numbered tracks and checks which one is current,
 * how far it has run and what pose comes out. SetAnimation and AddAnimation fill a track, Update
 * moves its time, and the pose changes only when Apply writes the tracks onto a Skeleton, so pose
 * checks call Apply first. Bone 1 is "arm", resting at x 1 and rotation 10. Expected values are
 * that rest plus the keyed offset.
 */
#include "engine/anim/AnimationState.h"

#include <gtest/gtest.h>

#include "AnimTestData.h"

namespace {

using engine::anim::AnimationState;
using engine::anim::Skeleton;

struct StateFixture : ::testing::Test {
  // Must stay declared before state and skeleton: members are initialised in declaration order,
  // and both are built from this pointer.
  std::shared_ptr<const engine::anim::SkeletonData> data = TestSkeleton();
  AnimationState state{data};
  Skeleton skeleton{data};
  // With no mix a change of animation takes effect at once, so the tests can expect exact angles;
  // the blending test sets its own mix.
  StateFixture() { state.defaultMix = 0; }
  float ArmRotation() {
    state.Apply(skeleton);
    return skeleton.pose.bones[1].rotation;
  }
};

TEST_F(StateFixture, QueuedAnimationWithZeroDelayStartsAfterOnePlayAndCarriesTheOvershoot) {
  state.SetAnimation(0, "short", true);
  state.AddAnimation(0, "turn", true, 0);
  state.Update(0.4f);
  EXPECT_EQ(state.CurrentName(), "short");
  EXPECT_EQ(state.QueuedCount(0), 1u);
  state.Update(0.2f);  // 0.6 s: "short" (0.5 s) has played once; "turn" is 0.1 s in
  EXPECT_EQ(state.CurrentName(), "turn");
  EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.1f, 1e-5f);
  // "turn" covers 90° in 1 s, so 0.1 s adds 9° to the arm's rest of 10°.
  EXPECT_NEAR(ArmRotation(), 10 + 9, 1e-3f);
}

TEST_F(StateFixture, PositiveDelayCountsFromTheStartOfThePreviousEntryEvenWhileItLoops) {
  state.SetAnimation(0, "short", true);
  // The 1.25 s count from the start of "short", not from the end of one of its 0.5 s loops: 1.2 s
  // is still too early, 1.3 s is past it.
  state.AddAnimation(0, "turn", false, 1.25f);
  state.Update(1.2f);
  EXPECT_EQ(state.CurrentName(), "short");
  state.Update(0.1f);
  EXPECT_EQ(state.CurrentName(), "turn");
}

TEST_F(StateFixture, NegativeDelayStartsThatMuchBeforeThePreviousEnds) {
  state.SetAnimation(0, "turn", false);
  // "turn" lasts 1 s, so the change falls at 1 - 0.25 = 0.75 s; the steps to 0.74 s and 0.76 s sit
  // on either side of it.
  state.AddAnimation(0, "short", false, -0.25f);
  state.Update(0.74f);
  EXPECT_EQ(state.CurrentName(), "turn");
  state.Update(0.02f);
  EXPECT_EQ(state.CurrentName(), "short");
}

TEST_F(StateFixture, ChainedQueueAdvancesThroughSeveralEntriesInOneLongStep) {
  state.SetAnimation(0, "short", false);
  state.AddAnimation(0, "short", false, 0);
  state.AddAnimation(0, "turn", false, 0);
  // Two plays of "short" use up 0.5 + 0.5 s of this single step, and the 0.25 s left over belongs
  // to "turn".
  state.Update(1.25f);
  EXPECT_EQ(state.CurrentName(), "turn");
  EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.25f, 1e-5f);
}

TEST_F(StateFixture, SetAnimationDropsTheQueue) {
  state.SetAnimation(0, "short", false);
  state.AddAnimation(0, "turn", true, 0);
  state.SetAnimation(0, "fade", false);
  EXPECT_EQ(state.QueuedCount(0), 0u);
  // Far longer than "fade" lasts, so a "turn" still in the queue would have taken over by now.
  state.Update(5);
  EXPECT_EQ(state.CurrentName(), "fade");
}

TEST_F(StateFixture, AddOnAnEmptyTrackStartsAtOnce) {
  // With no previous entry to count from, the delay of 3 s is not waited for. Tracks below 2 may
  // stay empty.
  state.AddAnimation(2, "turn", true, 3);
  EXPECT_EQ(state.CurrentName(2), "turn");
  EXPECT_EQ(state.CurrentName(0), "");
}

TEST_F(StateFixture, UnknownAnimationLeavesTheTrackAsItWas) {
  state.SetAnimation(0, "turn", true);
  EXPECT_EQ(state.SetAnimation(0, "nope", true), nullptr);
  EXPECT_EQ(state.AddAnimation(0, "nope", true, 0), nullptr);
  EXPECT_EQ(state.CurrentName(), "turn");
  EXPECT_EQ(state.QueuedCount(0), 0u);
}

TEST_F(StateFixture, LoopWrapsAndOnceHoldsTheLastPose) {
  state.SetAnimation(0, "turn", true);
  state.Update(1.5f);
  // 1.5 s wraps to 0.5 s in a loop, giving 45°; played once, the same step stays at the last key,
  // 90°.
  EXPECT_NEAR(ArmRotation(), 10 + 45, 1e-3f);
  state.SetAnimation(0, "turn", false);
  state.Update(1.5f);
  EXPECT_NEAR(ArmRotation(), 10 + 90, 1e-3f);
  EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
}

TEST_F(StateFixture, TimeScaleSpeedsTracksAndZeroHoldsThem) {
  state.SetAnimation(0, "turn", true);
  state.timeScale = 1.5f;
  state.Update(0.2f);
  // 0.2 s × 1.5 is 0.3 s of "turn", or 27°.
  EXPECT_NEAR(ArmRotation(), 10 + 27, 1e-3f);
  state.timeScale = 0;
  state.Update(10);
  EXPECT_NEAR(ArmRotation(), 10 + 27, 1e-3f);
}

TEST_F(StateFixture, SteppedKeyHoldsUntilTheNextKey) {
  state.SetAnimation(0, "step", false);
  state.Update(0.99f);
  state.Apply(skeleton);
  // The first key's x of 0 is held right up to 1 s, leaving the arm at its rest x of 1; past 1 s
  // the second key adds 2.
  EXPECT_FLOAT_EQ(skeleton.pose.bones[1].position.x, 1);
  state.Update(0.02f);
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.pose.bones[1].position.x, 3);
}

TEST_F(StateFixture, ColourAndScaleKeysReachTheSlotAndTheMatrices) {
  state.SetAnimation(0, "fade", false);
  state.Update(1);
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.pose.slots[0].a, 0.5f, 1e-5f);
  state.SetAnimation(0, "short", false);
  state.Update(0.5f);
  state.Apply(skeleton);
  // Leaving "fade" returns the slot to its rest tint; the arm's matrix carries its doubled scale.
  EXPECT_FLOAT_EQ(skeleton.pose.slots[0].a, 1);
  // The arm's origin is at (1, 0), so a point one unit along the arm must lie 2 away once scaled
  // by 2. Measuring the length leaves the arm's rotation out of it.
  engine::Vec2 tip = skeleton.worldMatrices[1].Apply({1, 0});
  EXPECT_NEAR((tip - engine::Vec2{1, 0}).Length(), 2, 1e-4f);
}

TEST_F(StateFixture, ClearTracksReturnsToTheRestPose) {
  state.SetAnimation(0, "turn", true);
  state.AddAnimation(0, "short", true, 0);
  state.Update(0.5f);
  state.ClearTracks();
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_EQ(state.QueuedCount(0), 0u);
  EXPECT_FLOAT_EQ(ArmRotation(), 10);
}

TEST_F(StateFixture, AChangeOfAnimationBlendsOverTheMix) {
  state.defaultMix = 0.2f;
  state.SetAnimation(0, "turn", false);
  state.Update(1);  // arm at +90
  state.SetAnimation(0, "short", false);
  state.Update(0.1f);  // halfway through the mix: halfway between +90 and rest
  EXPECT_NEAR(ArmRotation(), 10 + 45, 1e-3f);
  // 0.3 s is past the 0.2 s mix. "short" keys only scale, so nothing holds the rotation away from
  // rest.
  state.Update(0.2f);
  EXPECT_NEAR(ArmRotation(), 10, 1e-3f);
}

TEST_F(StateFixture, HigherTrackOverridesOnlyWhatItKeys) {
  state.SetAnimation(0, "turn", false);
  state.SetAnimation(1, "step", false);
  state.Update(2);
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.pose.bones[1].rotation, 100, 1e-3f);
  EXPECT_FLOAT_EQ(skeleton.pose.bones[1].position.x, 3);
}

}  // namespace
