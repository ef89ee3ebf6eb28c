#pragma once
// A small skeleton for the runtime tests: one bone rotating 0 → 90° over 1 s ("turn"), one stepping
// ("step"), a colour fade ("fade") and a 0.5 s "short".

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"

inline std::shared_ptr<const engine::anim::SkeletonData> TestSkeleton() {
  static const char* kJson = R"({
    "name": "tester",
    "bones": [ {"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "rotation": 10} ],
    "slots": [ {"name": "hand", "bone": "arm", "shape": {"type": "circle", "radius": 0.5, "fill": "#ff0000"}} ],
    "animations": {
      "turn":  {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
      "step":  {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 2, "y": 0}]}}},
      "fade":  {"slots": {"hand": {"color": [{"time": 0, "color": "#ffffff"}, {"time": 2, "color": "#ffffff00"}]}}},
      "short": {"bones": {"arm": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 2, "y": 2}]}}}
    }
  })";
  auto r = engine::anim::ParseSkeletonData(kJson, "tester.json");
  EXPECT_TRUE(r.data) << r.error;
  return r.data;
}
