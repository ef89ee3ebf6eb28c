// A hook a higher module installs for a lower one, used while nothing installed it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LogCapture.h"
#include "engine/object/Engine.h"
#include "gameplay/PlayFieldEvents.h"
#include "screens/ScreenLinks.h"

namespace {

std::vector<std::string> Errors(const LogCapture& logs) {
  std::vector<std::string> out;
  for (const auto& l : logs.lines)
    if (l.level == engine::log::Level::Error) out.push_back(l.text);
  return out;
}

// Each run says so once, naming the seam, and goes on; an installed hook is called and nothing is said.
TEST(MissingSeams, AreReportedOncePerRunNamingTheSeam) {
  struct Case {
    const char* name;
    void (*use)();
    void (*install)();
    const char* named;
  };
  static int calls;
  const Case cases[] = {
      {"win screen", [] { ScreenLinks::WinScreen(1200, 50.0f); },
       [] { ScreenLinks::Current().showWin = [](int, float) { ++calls; }; }, "WinScreen.Show"},
      {"countdown", [] { GameplayHooks::ShowCountdown(0, 0.4f); },
       [] { GameplayHooks::Current().showCountdown = [](int, float) { ++calls; }; },
       "GameplayHooks.showCountdown"},
  };
  engine::log::SetEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run);
      engine::Engine engine;
      // Whatever the screens' files registered is taken out of this run.
      ScreenLinks::Current() = ScreenLinks{};
      LogCapture logs;
      c.use();
      c.use();
      const std::vector<std::string> errors = Errors(logs);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    }
    engine::Engine engine;
    calls = 0;
    c.install();
    LogCapture logs;
    c.use();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Errors(logs).empty());
  }
  engine::log::SetEcho(true);
}

}  // namespace
