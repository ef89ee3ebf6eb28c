#pragma once
// A fresh engine with the analytics platform, its two partners and a settable clock installed in memory, and a
// GameServices object ready to start. The platform members come before the engine so they outlive it.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AnalyticsPartners.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "services/GameServices.h"

// Log lines from any thread (the dependency check logs from its worker).
class ThreadSafeLogCapture {
 public:
  ThreadSafeLogCapture() {
    engine::log::SetEcho(false);
    previous_ = engine::log::SetSink([this](engine::log::Level level, std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.push_back({level, std::string(line)});
    });
  }
  ~ThreadSafeLogCapture() {
    engine::log::SetSink(std::move(previous_));
    engine::log::SetEcho(true);
  }

  [[nodiscard]] std::vector<std::string> Lines(engine::log::Level level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_) {
      if (l.level == level) out.push_back(l.text);
    }
    return out;
  }
  [[nodiscard]] std::vector<std::string> All() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
  }

 private:
  struct Line {
    engine::log::Level level;
    std::string text;
  };
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  engine::log::Sink previous_;
};

class ServicesTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  ThreadSafeLogCapture logs;
  engine::TestTrustedClock clock{*engine::ParseIso8601("2026-12-22T20:00:00")};
  engine::platform::ScopedServices platformServices{nullptr, &clock, nullptr, nullptr};
  engine::MemoryAnalytics analytics;
  engine::LoggingSocialSdk social;
  engine::LoggingAttribution attribution;
  engine::platform::ScopedAnalyticsServices analyticsServices{&analytics, &social, &attribution};
  engine::Engine engine;
  engine::Scene* scene = &engine.CreateScene("Splash", 0);

  ServicesTest() { engine.SetActiveScene(scene); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kDt);
  }

  // Adds the start-up object; its start-up sequence runs in the next frame.
  GameServices* AddGameServices() { return engine::Object::Create("GameServices")->AddComponent<GameServices>(); }

  // Runs the start frame, lets the dependency check end on its thread, then runs `frames` more.
  GameServices* StartServices(int frames = 1) {
    GameServices* services = AddGameServices();
    Frames(1);
    analytics.WaitForCheck();
    Frames(frames);
    return services;
  }

  [[nodiscard]] std::vector<std::string> RecordNames() const {
    std::vector<std::string> out;
    for (const auto& r : analytics.records) out.push_back(r.name);
    return out;
  }
};
