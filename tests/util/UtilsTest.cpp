/*
 * Exercises the Utils helpers in three groups: timed changes to a text, an image's fill and a
 * rect's width; digit grouping in numbers; and null-tolerant container access. The timed tests
 * start a change, step the fixture's frames and read what the component then holds. Text counts
 * run on real time and make it the tween default, while fills follow game time and leave the
 * default alone.
 */
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineTestFixture.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class UtilsTest : public EngineTest {
 protected:
  Text* text = Object::Create("txtScore")->AddComponent<Text>();

  // The text after each of `n` frames.
  std::vector<std::string> Record(int n) {
    std::vector<std::string> seen;
    for (int i = 0; i < n; ++i) {
      Frames(1);
      seen.push_back(text->text);
    }
    return seen;
  }
};

TEST_F(UtilsTest, CountDownShowsFallingWholeNumbersAndEndsOnTheEnd) {
  Utils::ChangeText(text, 120, 0, 1, 0);
  std::vector<std::string> seen = Record(70);
  EXPECT_EQ(seen.back(), "0");
  // One above the start value, so a first reading of 120 passes the falling check and counts as
  // distinct.
  int previous = 121;
  int distinct = 0;
  for (const std::string& s : seen) {
    ASSERT_FALSE(s.empty());
    ASSERT_EQ(s.find_first_not_of("0123456789"), std::string::npos) << s;
    int v = std::stoi(s);
    EXPECT_LE(v, previous);
    distinct += v != previous;
    previous = v;
  }
  EXPECT_GT(distinct, 30);  // it counts, it does not jump
}

TEST_F(UtilsTest, CountUpTruncatesTowardZero) {
  // Every value between -1 and 0 truncates to 0; flooring would show -1.
  Utils::ChangeText(text, -1, 0, 1, 0);
  for (const std::string& s : Record(70)) EXPECT_EQ(s, "0");
}

TEST_F(UtilsTest, CountUpEndsOnTheEndAsAFloatHoldsIt) {
  struct Case {
    int end;
    const char* shown;
  };
  // A float has 24 significant bits, so 16777216 is exact, while 20000001 lies between two floats
  // and becomes 20000000. INT_MAX rounds up to 2147483648, which no longer fits an int, so the
  // text cannot come from a cast back to int.
  const Case cases[] = {{16777216, "16777216"}, {20000001, "20000000"}, {INT_MAX, "2147483648"}, {-7, "-7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Utils::ChangeText(text, 0, c.end, 0.5f, 0);
    // Outlasts the half-second count, so no earlier case is still writing to the shared text.
    Seconds(1);
    EXPECT_EQ(text->text, c.shown);
  }
}

TEST_F(UtilsTest, CountUpWaitsForItsDelay) {
  text->text = "old";
  Utils::ChangeText(text, 10, 20, 0.5f, 0.5f);
  // Just short of the half-second delay; even the start value 10 must not show yet.
  Frames(29);
  EXPECT_EQ(text->text, "old");
  Seconds(1);
  EXPECT_EQ(text->text, "20");
}

TEST_F(UtilsTest, CountUpRunsOnRealTimeAndMakesRealTheDefault) {
  ASSERT_EQ(tween::DefaultTimeMode(), tween::TimeMode::Game);
  // Game time stands still from here, so only tweens on real time can reach their end.
  Time::Current().timeScale = 0;
  Utils::ChangeText(text, 0, 50, 1, 0);
  EXPECT_EQ(tween::DefaultTimeMode(), tween::TimeMode::Real);
  float later = 0;
  tween::To([] { return 0.0f; }, [&later](float v) { later = v; }, 1, 0.5f);
  Seconds(1.5);
  EXPECT_EQ(text->text, "50");
  EXPECT_FLOAT_EQ(later, 1);  // a tween made afterwards without a mode runs on real time too
}

TEST_F(UtilsTest, TwoCountUpsOnOneTextBothWriteTheLaterFinishesLast) {
  Utils::ChangeText(text, 0, 100, 1, 0);
  Frames(30);
  Utils::ChangeText(text, 500, 400, 1, 0);
  std::vector<std::string> seen = Record(60);
  EXPECT_EQ(seen.back(), "400");
  // Before the first ends, both write each frame; the later one writes last, so its value shows.
  bool sawLater = false;
  // The first count stays between 0 and 100, so a reading of 400 or more comes from the second.
  for (const std::string& s : seen) sawLater |= std::stoi(s) >= 400;
  EXPECT_TRUE(sawLater);
}

TEST_F(UtilsTest, CountUpOnADestroyedTextStopsQuietly) {
  Utils::ChangeText(text, 0, 100, 1, 0);
  // Leaves the count unfinished, so it still has values to write when its text goes.
  Frames(10);
  Destroy(&text->object());
  Frames(1);
  Seconds(1);  // would write into freed memory if it went on
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(UtilsTest, FillMovesAfterItsDelayOnGameTimeAndLeavesTheDefault) {
  auto* image = Object::Create("imgProgress")->AddComponent<Image>();
  // Outside the 0.2 to 0.8 range, so a start value written too early would be noticed.
  image->fillAmount = 0.9f;
  Utils::ChangeImageFill(image, 0.2f, 0.8f, 1, 0.5f);
  EXPECT_EQ(tween::DefaultTimeMode(), tween::TimeMode::Game);
  Frames(20);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.9f);  // still in its delay
  Seconds(0.3);
  EXPECT_GE(image->fillAmount, 0.2f);
  EXPECT_LT(image->fillAmount, 0.8f);
  Time::Current().timeScale = 0;
  const float held = image->fillAmount;
  // Longer than the rest of the tween: on real time the fill would have reached 0.8 by now.
  Seconds(2);
  EXPECT_FLOAT_EQ(image->fillAmount, held);
  Time::Current().timeScale = 1;
  Seconds(1.5);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.8f);
}

TEST_F(UtilsTest, WidthMovesToItsEndAndTheHeightStaysAsItWasAtTheCall) {
  auto* rect = Object::Create("imgBar")->AddComponent<RectTransform>();
  rect->SetSize({100, 40});
  Utils::ChangeImageWidth(rect, 300, 0.5f);
  rect->SetSize({100, 90});  // changed after the call: the tween takes it back
  Frames(15);
  EXPECT_GT(rect->width(), 100);
  EXPECT_LT(rect->width(), 300);
  Seconds(1);
  EXPECT_FLOAT_EQ(rect->width(), 300);
  EXPECT_FLOAT_EQ(rect->height(), 40);
}

TEST(UtilsFormat, GroupsThousands) {
  struct Case {
    int64_t value;
    const char* separator;
    const char* grouping;
    std::string expected;
  };
  // Each grouping byte is a group size counted from the right, and the last one repeats: "\3\2"
  // splits 12345678 into 678, 45, 23 and 1. An empty grouping adds no separators. The sign is not
  // a digit, so -999 gets none, and INT64_MIN has no positive int64_t counterpart to format
  // instead.
  const Case cases[] = {
      {0, ",", "\3", "0"},
      {7, ",", "\3", "7"},
      {999, ",", "\3", "999"},
      {1000, ",", "\3", "1,000"},
      {-1000, ",", "\3", "-1,000"},
      {-999, ",", "\3", "-999"},
      {1234567, ",", "\3", "1,234,567"},
      {-1234567, ".", "\3", "-1.234.567"},
      {INT64_MAX, ",", "\3", "9,223,372,036,854,775,807"},
      {INT64_MIN, ",", "\3", "-9,223,372,036,854,775,808"},
      {12345678, ",", "\3\2", "1,23,45,678"},
      {1234567, "\u202f", "\3", "1\u202f234\u202f567"},
      {1234567, ",", "", "1234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Utils::FormatGrouped(c.value, c.separator, c.grouping), c.expected);
  }
}

TEST(UtilsFormat, ToFormatStringUsesTheLocaleSeparator) {
  const std::string& sep = Utils::GroupSeparator();
  // With an empty separator the expected strings below would match ungrouped output too.
  ASSERT_FALSE(sep.empty());
  EXPECT_EQ(Utils::ToFormatString(0), "0");
  EXPECT_EQ(Utils::ToFormatString(-5), "-5");
  EXPECT_EQ(Utils::ToFormatString(-1234567), "-1" + sep + "234" + sep + "567");
  EXPECT_EQ(Utils::ToFormatString(1000), "1" + sep + "000");
}

TEST(UtilsCollections, NullOrEmptyAndLast) {
  std::map<int, int> table;
  // The extra parentheses keep the macro from splitting its argument at the comma in the map type.
  // The type is spelled out because nullptr gives nothing to deduce it from.
  EXPECT_TRUE((Utils::CheckIsNullOrEmpty<std::map<int, int>>(nullptr)));
  EXPECT_TRUE(Utils::CheckIsNullOrEmpty(&table));
  table[3] = 1;
  EXPECT_FALSE(Utils::CheckIsNullOrEmpty(&table));

  int a = 1, b = 2;
  std::vector<int*> stack{&a, &b};
  EXPECT_EQ(Utils::GetLast(&stack), &b);
  EXPECT_EQ((Utils::GetLast<std::vector<int*>>(nullptr)), nullptr);
  stack.clear();
  EXPECT_EQ(Utils::GetLast(&stack), nullptr);  // the caller should not pass one, but it is no crash
}

}  // namespace
