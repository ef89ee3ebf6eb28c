/*
 * Pins the lane table and the lookup that turns script text into a lane index, checking the two
 * against each other and against the key map.
 */
#include "core/Lanes.h"

#include <gtest/gtest.h>

#include "engine/input/LaneKeyMap.h"

namespace {

TEST(Lanes, AScriptNamesALaneByNumberOrByNameInAnyCase) {
  struct Case {
    const char* text;
    int lane;
  };
  // Only a whole name or a single digit from 0 to 3 matches, so "10" is not read as lane 1.
  const Case cases[] = {{"0", 0}, {"3", 3}, {"Left", 0}, {"down", 1}, {"UP", 2}, {"rIgHt", 3},
                        {"4", -1}, {"-1", -1}, {"", -1}, {"lef", -1}, {"lefts", -1}, {"10", -1}};
  for (const Case& c : cases) EXPECT_EQ(lanes::FromName(c.text), c.lane) << '"' << c.text << '"';
}

TEST(Lanes, TheTableNamesTheLanesAsTheKeyMapDoesAndPlacesThemLeftToRight) {
  for (int lane = 0; lane < lanes::kCount; ++lane) {
    SCOPED_TRACE(lane);
    EXPECT_EQ(lanes::At(lane).name, engine::LaneKeyMap::kLaneNames[size_t(lane)]);
    EXPECT_EQ(lanes::FromName(lanes::At(lane).assetName), lane) << "a lane's picture name is its name";
    if (lane > 0) {
      EXPECT_GT(lanes::At(lane).x, lanes::At(lane - 1).x);
    }
  }
  EXPECT_EQ(&lanes::At(7), &lanes::At(0)) << "an unknown lane reads lane 0";
}

}  // namespace
