#pragma once
// A fresh engine per test, advanced in fixed frames.

#include <gtest/gtest.h>

#include "engine/object/Engine.h"

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  engine::Engine engine;
  engine::Scene* scene = &engine.CreateScene("Test", 0);

  EngineTest() { engine.SetActiveScene(scene); }

  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  // Runs frames until `seconds` of real time have passed (rounded to whole frames).
  void Seconds(double seconds, float dt = kDt) { Frames(int(seconds / dt + 0.5), dt); }
};
