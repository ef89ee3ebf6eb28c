/*
 * Pins down how a raw note code becomes a lane and an owner, and the two figures built on charts:
 * hold length in beats and the player's note count. LaneOf is tried first, since the expected
 * counts follow from its rules. The counting test then adds notes to the shared small chart.
 */
#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "content/Chart.h"

using content::LaneOf;
using content::NoteOwner;

TEST(LaneOf, CodeTableForBothSides) {
  struct Case {
    int pos;
    bool mustHit;
    int lane;
    NoteOwner owner;
  };
  const Case cases[] = {
      {0, true, 0, NoteOwner::Player},     {3, true, 3, NoteOwner::Player},
      {0, false, 0, NoteOwner::Opponent},  {2, false, 2, NoteOwner::Opponent},
      {4, true, 0, NoteOwner::Opponent},   {7, true, 3, NoteOwner::Opponent},
      {5, false, 1, NoteOwner::Player},    {6, false, 2, NoteOwner::Player},
      {-1, true, 1, NoteOwner::Automatic}, {-2, false, 2, NoteOwner::Automatic},
      {-3, true, 3, NoteOwner::Automatic}, {-4, true, 0, NoteOwner::Opponent},
      {-4, false, 0, NoteOwner::Opponent}, {-5, false, 1, NoteOwner::Automatic},
      {-7, true, 3, NoteOwner::Automatic},
  };
  for (const Case& c : cases) {
    const content::LaneAssignment a = LaneOf(c.pos, c.mustHit);
    EXPECT_EQ(a.lane, c.lane) << "pos " << c.pos << " mustHit " << c.mustHit;
    EXPECT_EQ(a.owner, c.owner) << "pos " << c.pos << " mustHit " << c.mustHit;
  }
  // Lane -1 marks a code outside -7 to 7.
  EXPECT_EQ(LaneOf(8, true).lane, -1);
  EXPECT_EQ(LaneOf(-8, false).lane, -1);
}

TEST(HoldBeats, ConvertsMillisecondsAtTheChartTempo) {
  EXPECT_FLOAT_EQ(content::HoldBeats(500.f, 120.f), 1.f);
  // 1500 ms is 1.5 s, and 80 beats a minute is 4/3 beats a second, which gives 2 beats.
  EXPECT_FLOAT_EQ(content::HoldBeats(1500.f, 80.f), 2.f);
  EXPECT_FLOAT_EQ(content::HoldBeats(0.f, 200.f), 0.f);
}

TEST(PlayerNoteCount, CountsOnlyNotesThePlayerTaps) {
  content::Song song = content_test::SmallChart();  // 0 player notes in bar 1, 4 in bar 2
  EXPECT_EQ(content::PlayerNoteCount(song), 4);
  // Codes 4-7 flip the side; automatic moves are nobody's to tap, even in the player's section.
  song.notes[0].sectionData.push_back({2.5f, 5, 0.f});
  // Of the four added notes, just code 5 in the opponent's section falls to the player. Code 6
  // here flips to the opponent, -1 is automatic and -4 is the opponent's on either side, so 4
  // becomes 5.
  song.notes[1].sectionData.push_back({4.5f, 6, 0.f});
  song.notes[1].sectionData.push_back({5.0f, -1, 0.f});
  song.notes[1].sectionData.push_back({5.5f, -4, 0.f});
  EXPECT_EQ(content::PlayerNoteCount(song), 5);
}
