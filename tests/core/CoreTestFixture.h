/*
 * Swaps in platform services and a log sink for the life of one test, gathering error-level lines
 * in errors for the test to inspect.
 */
#pragma once
// A fresh engine with in-memory platform services: a preference store, a settable clock, notifications.

#include <string>
#include <vector>

#include "engine/EngineTestFixture.h"
#include "engine/object/Log.h"
#include "engine/platform/Platform.h"

class CoreTest : public EngineTest {
 protected:
  engine::MemoryPreferenceStore store;
  engine::TestTrustedClock clock{*engine::ParseIso8601("2026-12-22T20:00:00")};
  engine::MemoryLocalNotifications notifications;
  engine::TestReachability network;
  // Declared after the four services it points at, so it is destroyed before them.
  engine::platform::ScopedServices services{&store, &clock, &notifications, &network};
  std::vector<std::string> errors;
  engine::log::Sink previousSink;

  CoreTest() {
    engine::log::SetEcho(false);
    previousSink = engine::log::SetSink([this](engine::log::Level level, std::string_view line) {
      if (level == engine::log::Level::Error) errors.emplace_back(line);
    });
  }
  // The sink set above captures this, so the previous one must be back before the fixture's
  // members go.
  ~CoreTest() override {
    engine::log::SetSink(previousSink);
    engine::log::SetEcho(true);
  }

  engine::DateTime OneDayBefore(engine::DateTime t) const { return engine::AddSeconds(t, -86400); }
};
