// The game the command line asks for.

#include <gtest/gtest.h>

#include "screens/QuickStart.h"

TEST(QuickStart, CommandLineWordsBecomeARequestAndUnknownOnesAreRefusedByName) {
  struct Case {
    const char* mode;
    const char* diff;
    bool ok;
    MODE_PLAY expectMode;
    Difficult expectDiff;
    const char* errorPart;
  };
  // An empty difficulty means EASY. In the two refused rows the expected mode and difficulty are
  // only fillers, since the loop moves on before comparing them.
  const Case cases[] = {
      {"free", "hard", true, MODE_PLAY::FREE_PLAY, Difficult::HARD, ""},
      {"story", "", true, MODE_PLAY::STORY_MODE, Difficult::EASY, ""},
      {"endless", "normal", true, MODE_PLAY::ENDLESS_MODE, Difficult::NORMAL, ""},
      {"arcade", "hard", false, MODE_PLAY::FREE_PLAY, Difficult::EASY, "'arcade'"},
      {"free", "expert", false, MODE_PLAY::FREE_PLAY, Difficult::EASY, "'expert'"},
  };
  std::optional<QuickStart::Request> requested;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.diff);
    // Cleared for each row, so that a request left by an earlier row cannot pass for this one's.
    requested.reset();
    std::string error;
    EXPECT_EQ(QuickStart::Parse(c.mode, 3, 2, c.diff, requested, error), c.ok);
    if (!c.ok) {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
      EXPECT_FALSE(requested.has_value());
      continue;
    }
    ASSERT_TRUE(requested.has_value());
    EXPECT_EQ(requested->mode, c.expectMode);
    EXPECT_EQ(requested->diff, c.expectDiff);
    EXPECT_EQ(requested->song, 3);
    EXPECT_EQ(requested->week, 2);
  }
  std::string error;
  // An empty mode is not an error: Parse returns true but leaves no request, so a caller has to
  // look at the optional as well as the result.
  EXPECT_TRUE(QuickStart::Parse("", -1, -1, "", requested, error));
  EXPECT_FALSE(requested.has_value()) << "no mode: the menus";
}
