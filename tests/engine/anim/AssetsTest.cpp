// The committed animation data: every file reads, and every figure has what the game plays on it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"

namespace {

using engine::anim::AnimationLibrary;

const std::string kAssets = std::string(LANEBEAT_SOURCE_DIR) + "/assets";

// The catalogue file drives the checks, so a character added there is covered without a change
// here.
TEST(AnimationAssets, EveryCharacterOfTheCatalogueHasItsAnimations) {
  std::ifstream in(kAssets + "/catalogue/characters.json");
  // An assertion, because parsing a stream that did not open would throw instead of giving this
  // message.
  ASSERT_TRUE(in) << "assets/catalogue/characters.json is missing";
  auto catalogue = nlohmann::json::parse(in);
  AnimationLibrary library(kAssets + "/skeletons");
  std::vector<std::string> skeletal = {catalogue["cast"]["player"]["SkeletonData"],
                                       catalogue["cast"]["partner"]["SkeletonData"]};
  std::vector<std::string> pictured;
  for (const auto& c : catalogue["characters"]) {
    // An empty SkeletonData marks a character that is shown by frame animation; its AnimData key
    // is then looked up with Frames instead of Skeleton.
    if (!c["SkeletonData"].get<std::string>().empty()) skeletal.push_back(c["SkeletonData"]);
    else pictured.push_back(c["AnimData"]);
  }
  for (const std::string& key : skeletal) {
    auto data = library.Skeleton(key);
    // Stops the test on a missing file, since the loop below dereferences the data.
    ASSERT_TRUE(data) << library.lastError();
    for (const char* name : {"idle", "iii", "ooo", "aaa", "eee", "sad"})
      EXPECT_TRUE(data->FindAnimation(name)) << key << " lacks \"" << name << "\"";
  }
  for (const std::string& key : pictured) {
    auto data = library.Frames(key);
    ASSERT_TRUE(data) << library.lastError();
    for (const char* name : {"Idle", "Left", "Down", "Up", "Right"})
      EXPECT_TRUE(data->FindState(name)) << key << " lacks \"" << name << "\"";
    // A character spends its waiting time in this state, so it must repeat and not hold its last
    // frame.
    EXPECT_TRUE(data->FindState("Idle")->loop);
  }
}

TEST(AnimationAssets, PlayFieldPiecesHaveTheirAnimations) {
  AnimationLibrary library(kAssets + "/skeletons");
  struct Case {
    std::string key;
    std::vector<const char*> names;
  } cases[] = {
      {"score_burst", {"action", "idle"}},
  };
  // Copied to a vector so that two entries for each of the four lanes can be added, which makes
  // nine cases in all.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (const char* lane : {"left", "down", "up", "right"}) {
    all.push_back({std::string("lane_button_") + lane, {"idle", "action"}});
    all.push_back({std::string("lane_indicator_") + lane, {"deactive", "in", "idle", "out"}});
  }
  for (const Case& c : all) {
    auto data = library.Skeleton(c.key);
    ASSERT_TRUE(data) << library.lastError();
    for (const char* name : c.names) EXPECT_TRUE(data->FindAnimation(name)) << c.key << " lacks " << name;
  }
}

TEST(AnimationAssets, CommittedFilesMatchTheGenerator) {
  // Needs python3 on the path. Only standard output is thrown away, so what the script writes to
  // standard error still shows in the test log; a non-zero exit fails the test.
  std::string cmd = "python3 " + std::string(LANEBEAT_SOURCE_DIR) + "/tools/skelgen/skelgen.py --check > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "assets/skeletons is out of date: run tools/skelgen/skelgen.py";
}

TEST(AnimationAssets, MissingOrBrokenFileIsReportedWithItsPath) {
  AnimationLibrary library(kAssets + "/skeletons");
  EXPECT_EQ(library.Skeleton("no_such_figure"), nullptr);
  // Only the key is passed in, so finding the ".json" name shows that the message gives the file
  // that was tried.
  EXPECT_NE(library.lastError().find("no_such_figure.json"), std::string::npos);
  // A frame animation file is not a skeleton.
  EXPECT_EQ(library.Skeleton("frames_marlo"), nullptr);
  // The file can be opened but has no usable skeleton, so the message must point at the field at
  // fault and not at a missing file.
  EXPECT_NE(library.lastError().find("bones"), std::string::npos);
}

}  // namespace
