// Taps, misses, holds and notes that play themselves.

#include <gtest/gtest.h>

#include "gameplay/GameplayFixture.h"

using namespace gameplay_test;

namespace {

// Sets the playing flag directly, without dispatching OnStartPlay or waiting for a countdown, so
// each test works with just the notes it places.
class NoteTest : public GameplayTest {
 protected:
  NoteTest() { Context::Current().isPlaying = true; }
};

}  // namespace

// Walks the edges of the bands. The window is open at both ends: -2.5 and -4.4 judge nothing,
// while -2.55 and -4.39 score 250. Inside it, -3.31 down to -3.6 scores 500, and the neighbours
// -3.3 and -3.61 fall back to 250.
TEST_F(NoteTest, TapScoresByTheBandTheNoteIsIn) {
  struct Case {
    float y;
    int score;  // 0: nothing judged
  };
  const Case cases[] = {
      {-2.4f, 0},   {-2.5f, 0},    {-2.55f, 250}, {-3.29f, 250}, {-3.3f, 250}, {-3.31f, 500},
      {-3.4f, 500}, {-3.6f, 500},  {-3.61f, 250}, {-4.0f, 250},  {-4.39f, 250}, {-4.4f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("note at y " + std::to_string(c.y));
    field->calls.clear();
    ObjectMove* n = PlaceNote(0, c.y);
    controller->OnTouchDown(0);
    // The lane is released at once, so no pressed button is carried into the next case.
    controller->OnTouchUp(0);
    if (c.score == 0) {
      EXPECT_TRUE(field->calls.empty());
      EXPECT_TRUE(n->active);
      ASSERT_EQ(controller->lsObjectMove.size(), 1u);
      // An unjudged note is still waiting in the list. Without this, the next case would start
      // with two notes and its size checks would fail.
      controller->lsObjectMove.clear();
    } else {
      EXPECT_EQ(field->Values("score"), std::vector<int>{c.score});
      ASSERT_EQ(field->Values("move"), std::vector<int>{0});
      EXPECT_FALSE(n->active);
      EXPECT_TRUE(controller->lsObjectMove.empty());
    }
    SimplePool::Despawn(&n->object());
  }
}

// Being judged and leaving the field are separate steps: the tap clears `active` at once, but the
// object stays visible for a moment. Three frames fall inside that moment, and the further 0.1 s
// carries it past the end.
TEST_F(NoteTest, TappedNoteStaysThenDespawnsATenthOfASecondLater) {
  ObjectMove* n = PlaceNote(1, -3.4f);
  controller->OnTouchDown(1);
  const float y = n->PositionY();
  Frames(3);
  EXPECT_TRUE(n->object().activeSelf());
  EXPECT_FLOAT_EQ(n->PositionY(), y) << "a hit tap note stands where it was hit";
  Seconds(0.1);
  EXPECT_FALSE(n->object().activeSelf());
}

TEST_F(NoteTest, NoteBelowTheWindowIsMissedOnceOnlyBelowMinusFourAndAHalf) {
  // -4.45 lies in the gap between the end of the tap window at -4.4 and the miss line at -4.5,
  // where a note can be neither hit nor missed.
  ObjectMove* n = PlaceNote(2, -4.45f);
  Context::Current().isPlaying = false;  // stands still at -4.45
  Frames(2);
  controller->OnTouchDown(2);
  controller->OnTouchUp(2);
  EXPECT_TRUE(field->calls.empty()) << "-4.45 is outside the tap window and above the miss line";
  EXPECT_TRUE(n->active);

  Context::Current().isPlaying = true;
  ASSERT_TRUE(RunUntil([&] { return !n->object().activeSelf(); }, 2));
  EXPECT_LT(n->PositionY(), ObjectMove::kMissY);
  // The extra frames would reveal a second miss if the note were still being processed after its
  // despawn.
  Frames(30);
  EXPECT_EQ(field->Count("miss"), 1);
  EXPECT_EQ(field->Count("score"), 0) << "the play screen scores the miss itself";
  EXPECT_TRUE(controller->lsObjectMove.empty());
}

// Both heights lie in the 250 band, so the score cannot show which note was hit. The active flags
// and the one handle left in the list do.
TEST_F(NoteTest, OneTapHitsOnlyTheEarlierOfTwoNotesInTheWindow) {
  ObjectMove* first = PlaceNote(0, -3.9f);
  ObjectMove* second = PlaceNote(0, -2.8f);
  controller->OnTouchDown(0);
  EXPECT_FALSE(first->active);
  EXPECT_TRUE(second->active);
  EXPECT_EQ(field->Values("score"), std::vector<int>{250});
  ASSERT_EQ(controller->lsObjectMove.size(), 1u);
  EXPECT_EQ(controller->lsObjectMove[0].get(), second);
}

TEST_F(NoteTest, ATapJudgesOnlyItsOwnLane) {
  // At -3.4 each of these would score 500 for a tap in its own lane, so an empty record shows that
  // it was the lane that kept them out.
  ObjectMove* other[3] = {PlaceNote(1, -3.4f), PlaceNote(2, -3.4f), PlaceNote(3, -3.4f)};
  controller->OnTouchDown(0);
  EXPECT_TRUE(field->calls.empty());
  for (ObjectMove* n : other) EXPECT_TRUE(n->active);
  EXPECT_EQ(controller->lsObjectMove.size(), 3u);
}

// Neither note is tapped. The opponent note reports "enemy" with its lane and its hold length of
// 2.0, while the automatic move reports "move" like a player's hit. Falling 4 units a second, they
// cover the 0.2 units to the line at -3.5 in about 0.05 s.
TEST_F(NoteTest, OpponentNotesAndAutomaticMovesPlayThemselvesAtTheTargetLine) {
  ObjectMove* enemy = PlaceNote(3, -3.3f, 2.0f, false);
  ObjectMove* automatic = PlaceNote(-2, -3.3f, 0, false);
  EXPECT_EQ(enemy->img.get(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return !enemy->object().activeSelf() && !automatic->object().activeSelf(); }, 1));
  EXPECT_LT(enemy->PositionY(), -3.5f);
  EXPECT_GT(enemy->PositionY(), -3.5f - 0.1f) << "played on the frame it passed the line";
  ASSERT_EQ(field->Count("enemy"), 1);
  EXPECT_EQ(field->Last("enemy")->value, 3);
  EXPECT_FLOAT_EQ(field->Last("enemy")->time, 2.0f);
  ASSERT_EQ(field->Count("move"), 1);
  EXPECT_EQ(field->Last("move")->value, 2) << "an automatic move sings lane -type";
  EXPECT_EQ(field->Count("miss"), 0);
}

TEST_F(NoteTest, HoldPressedScoresTicksUntilItsEndThenStopsTheEffect) {
  ObjectMove* n = PlaceNote(1, -3.4f, 1.0f);
  // `y` is the height at which the hold ends, not where the note is now. The note goes on falling
  // from -3.4 and despawns once it has passed -5.5.
  EXPECT_FLOAT_EQ(n->y, -5.5f);
  controller->OnTouchDown(1);
  EXPECT_EQ(field->Values("score"), std::vector<int>{500});
  EXPECT_TRUE(holdEffects[1]->isPlaying());
  const double pressedAt = engine::Time::Current().time;
  ASSERT_TRUE(RunUntil([&] { return !n->object().activeSelf(); }, 2));
  EXPECT_LT(n->PositionY(), -5.5f);
  EXPECT_GT(n->PositionY(), -5.5f - 0.1f);
  // From -3.4 to -5.5 at 4 units a second: 0.525 s of ticks, one whenever more than 0.1 s has gathered.
  std::vector<double> ticks;
  for (const auto& c : field->calls) {
    // Filtering on the tick score leaves out the 500 given for the press itself.
    if (c.what == "score" && c.value == ObjectMove::kScoreHoldTick) ticks.push_back(c.at);
  }
  // 0.525 s has room for five ticks of 0.1 s, but each may come up to a frame late, and that delay
  // can push the fifth beyond the end. Four is therefore accepted too.
  ASSERT_GE(ticks.size(), 4u);
  ASSERT_LE(ticks.size(), 5u);
  EXPECT_NEAR(ticks[0] - pressedAt, 0.1, kDt + 1e-6);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 0.1, kDt + 1e-6);
  EXPECT_EQ(endBonusCount, 1);
  EXPECT_FALSE(holdEffects[1]->isPlaying());
}

TEST_F(NoteTest, ReleasingAHoldEndsItAtOnce) {
  ObjectMove* n = PlaceNote(2, -3.4f, 1.0f);
  controller->OnTouchDown(2);
  Seconds(0.15);
  controller->OnTouchUp(2);
  // Counted after the release but before the next frame, so a tick handed out after the finger
  // lifted would show up as a difference below.
  const int scored = field->Count("score");
  Frames(1);
  EXPECT_FALSE(n->object().activeSelf());
  EXPECT_FALSE(n->isBonusScore);
  EXPECT_EQ(endBonusCount, 1);
  Frames(30);
  EXPECT_EQ(field->Count("score"), scored);
  EXPECT_EQ(field->Count("miss"), 0) << "a hit hold that ends early is no miss";
}

// Presses are counted per finger: two downs and one up leave a single 0 in selectedButton. The
// lane is free only after the second up.
TEST_F(NoteTest, TwoFingersOnALaneKeepItHeldWhenOneLifts) {
  ObjectMove* n = PlaceNote(0, -3.4f, 1.0f);
  controller->OnTouchDown(0);
  controller->OnTouchDown(0);
  controller->OnTouchUp(0);
  EXPECT_EQ(Context::Current().selectedButton, std::vector<int32_t>{0});
  Seconds(0.3);
  EXPECT_TRUE(n->object().activeSelf()) << "the hold goes on under the second finger";
  // The press gives one score, and 0.3 s of holding must add at least two ticks.
  EXPECT_GE(field->Count("score"), 3);
  controller->OnTouchUp(0);
  EXPECT_TRUE(Context::Current().selectedButton.empty());
  Frames(1);
  EXPECT_FALSE(n->object().activeSelf());
}

TEST_F(NoteTest, NotesStandStillWhileTheGameIsNotPlaying) {
  ObjectMove* n = PlaceNote(0, 0.0f);
  Context::Current().isPlaying = false;
  Seconds(1);
  EXPECT_FLOAT_EQ(n->PositionY(), 0.0f);
  Context::Current().isPlaying = true;
  Frames(2);
  // At speed 1 a note falls 4 units a second, so two frames move it by 4 * 2 * kDt. The second
  // spent standing still must not be caught up in one jump.
  EXPECT_NEAR(n->PositionY(), -4.0f * 2 * kDt, 1e-4);
}

// Each hold watches its own lane, so letting go of one must neither end the other nor stop its
// bonus. Two ends are counted in total, one for each note.
TEST_F(NoteTest, AHeldChordLetGoOnConsecutiveFramesEndsEachHoldOnItsOwnFrame) {
  ObjectMove* left = PlaceNote(0, -3.4f, 1.0f);
  ObjectMove* down = PlaceNote(1, -3.4f, 1.0f);
  controller->OnTouchDown(0);
  controller->OnTouchDown(1);
  EXPECT_EQ(field->Values("score"), (std::vector<int>{500, 500}));
  Seconds(0.2);
  controller->OnTouchUp(0);
  Frames(1);
  EXPECT_FALSE(left->object().activeSelf());
  EXPECT_TRUE(down->object().activeSelf()) << "the other lane is still held";
  EXPECT_TRUE(down->isBonusScore);
  controller->OnTouchUp(1);
  Frames(1);
  EXPECT_FALSE(down->object().activeSelf());
  EXPECT_EQ(endBonusCount, 2);
  EXPECT_EQ(field->Count("miss"), 0);
}
