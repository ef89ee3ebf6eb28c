/*
 * Checks that asking twice for one duration gives the same object at the same address, and that
 * 199 later requests neither move nor change the one handed out first.
 */
#include "core/Yielders.h"

#include <gtest/gtest.h>

TEST(Yielders, OneWaitObjectPerDistinctDuration) {
  const engine::WaitSeconds& half = Yielders::Get(0.5f);
  EXPECT_EQ(&Yielders::Get(0.5f), &half);
  EXPECT_FLOAT_EQ(half.seconds, 0.5f);
  const engine::WaitSeconds& quarter = Yielders::Get(0.25f);
  EXPECT_NE(&quarter, &half);
  EXPECT_FLOAT_EQ(quarter.seconds, 0.25f);
  // Many later durations move nothing handed out before.
  for (int i = 1; i < 200; ++i) (void)Yielders::Get(float(i) * 0.01f + 10);
  EXPECT_EQ(&Yielders::Get(0.5f), &half);
  EXPECT_FLOAT_EQ(half.seconds, 0.5f);
}
