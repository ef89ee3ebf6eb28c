/*
 * Feeds JSON text to the skeleton parser and checks both what it builds and how it refuses. A good
 * file gives data from which a Skeleton works out its bone matrices; a bad one gives null data and
 * an error text, so tests look at the data before using it. Colour strings are tested on their own
 * through ParseHexColor.
 */
#include "engine/anim/SkeletonData.h"

#include <gtest/gtest.h>

#include <string>

#include "AnimTestData.h"
#include "engine/anim/Skeleton.h"

namespace {

using engine::anim::ParseSkeletonData;

TEST(SkeletonData, BoneMatricesFollowTheHierarchy) {
  auto r = ParseSkeletonData(R"({"name": "h", "bones": [{"name": "root", "x": 1},
      {"name": "a", "parent": "root", "x": 2, "rotation": 90}, {"name": "b", "parent": "a", "x": 1}],
      "slots": [], "animations": {}})", "h.json");
  ASSERT_TRUE(r.data) << r.error;
  engine::anim::Skeleton s(r.data);
  // The root is at x 1 and "a" two further on, at (3, 0). "a" is turned by 90°, so the unit from
  // "a" to "b" along x points up, and "b" ends at (3, 1).
  engine::Vec2 p = s.worldMatrices[2].Apply({0, 0});
  EXPECT_NEAR(p.x, 3, 1e-5f);
  EXPECT_NEAR(p.y, 1, 1e-5f);
}

TEST(SkeletonData, ReadsShapesPicturesAndDurations) {
  auto data = TestSkeleton();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->slots[0].attachment.kind, engine::anim::AttachmentData::Kind::Shape);
  // The circle is given as a radius only; reading it must turn it into an outline with enough
  // points to look round.
  EXPECT_GT(data->slots[0].attachment.outline.size(), 8u);
  // The files state no duration: it is the time of the last key, 2 s for "fade" and 0.5 s for
  // "short".
  EXPECT_FLOAT_EQ(data->FindAnimation("fade")->duration, 2);
  EXPECT_FLOAT_EQ(data->FindAnimation("short")->duration, 0.5f);
  EXPECT_EQ(data->FindAnimation("missing"), nullptr);
}

// Each broken file is refused with a message naming the record and the field.
TEST(SkeletonData, BadInputIsRefusedWithFileRecordAndField) {
  // Records and keys are numbered from 0, so "bone 1 (a)" is the second bone. The last text breaks
  // off before its closing brace and never gets as far as the field checks.
  struct Case {
    const char* json;
    const char* mustMention;
  } cases[] = {
      {R"({"name": "x", "bones": [], "slots": [], "animations": {}})", "\"bones\""},
      {R"({"name": "x", "bones": [{"name": "r"}, {"name": "a", "parent": "zz"}], "slots": [], "animations": {}})",
       "bone 1 (a), field \"parent\""},
      {R"({"name": "x", "bones": [{"name": "r"}, {"name": "r", "parent": "r"}], "slots": [], "animations": {}})",
       "another bone"},
      {R"({"name": "x", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "q"}], "animations": {}})",
       "slot 0 (s), field \"bone\""},
      {R"({"name": "x", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "shape": {"type": "blob"}}], "animations": {}})",
       "field \"type\""},
      {R"({"name": "x", "bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "color": "red"}], "animations": {}})",
       "field \"color\""},
      {R"({"name": "x", "bones": [{"name": "r"}], "slots": [], "animations": {"a": {"bones": {"r": {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}}})",
       "animation \"a\" bone \"r\" rotate key 1, field \"time\""},
      {R"({"name": "x", "bones": [{"name": "r"}], "slots": [], "animations": {"a": {"bones": {"r": {"spin": []}}}}})",
       "field \"spin\""},
      {R"({"name": "x", "bones": [{"name": "r"}], "slots": [], "animations": {"a": {"bones": {"r": {"rotate": [{"time": 0, "angle": 0, "curve": "bouncy"}]}}}}})",
       "field \"curve\""},
      {R"({"name": "x", "bones": [{"name": "r"}], "slots": [], "animations": {"a": {"slots": {"nope": {"color": []}}}}})",
       "slot \"nope\""},
      {R"({"name": "x", "bones": [{"name": "r"}], "slots": [] )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    auto r = ParseSkeletonData(c.json, "bad.json");
    // The parser reports through its result, so a refusal means no data at all, not a skeleton
    // with the bad record left out.
    EXPECT_EQ(r.data, nullptr) << c.json;
    EXPECT_NE(r.error.find("bad.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << "wanted '" << c.mustMention << "' in: " << r.error;
  }
}

TEST(SkeletonData, HexColours) {
  engine::Color c;
  EXPECT_TRUE(engine::anim::ParseHexColor("#ff000080", c));
  EXPECT_FLOAT_EQ(c.r, 1);
  // The last two digits are alpha: hex 80 is 128, or about 0.502.
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
  EXPECT_TRUE(engine::anim::ParseHexColor("#00ff00", c));
  // The same variable still held about 0.5 from the call before, so a colour of six digits must
  // set alpha to 1 and not leave it alone.
  EXPECT_FLOAT_EQ(c.a, 1);
  // In turn: no leading '#', four digits, digits that are not hex, and seven digits.
  for (const char* bad : {"ff0000", "#ff00", "#gg0000", "#ff0000f"}) EXPECT_FALSE(engine::anim::ParseHexColor(bad, c)) << bad;
}

}  // namespace
