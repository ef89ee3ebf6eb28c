// The browser build's plain-logic pieces: the page's query as program options and haptic patterns as
// vibration patterns. The calls into the page itself are covered by the browser test.
#include "engine/platform/WebSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::HapticPulse;
using engine::platform::OptionsFromQuery;
using engine::platform::VibrationPattern;
using Strings = std::vector<std::string>;

namespace {

TEST(WebQuery, BecomesTheProgramsOptions) {
  struct Case {
    const char* query;
    Strings args;
    Strings ignored;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"?", {}, {}},
      {"?autoplay=1", {"--autoplay"}, {}},
      {"?autoplay", {"--autoplay"}, {}},
      {"?autoplay=0&offline=false", {}, {}},
      {"?mode=free&song=5&diff=hard&autoplay=true",
       {"--mode", "free", "--song", "5", "--diff", "hard", "--autoplay"}, {}},
      {"week=2&&mode=story", {"--week", "2", "--mode", "story"}, {}},
      // Decoded, then left to the option parser to judge.
      {"?mode=fr%65e&diff=very+hard", {"--mode", "free", "--diff", "very hard"}, {}},
      {"?autoplay=maybe&data-dir=/etc&fbclid=x", {}, {"autoplay=maybe", "data-dir=/etc", "fbclid=x"}},
      {"?song=%zz%4", {"--song", "%zz%4"}, {}},
  };
  for (const Case& c : cases) {
    const auto options = OptionsFromQuery(c.query);
    EXPECT_EQ(options.args, c.args) << c.query;
    EXPECT_EQ(options.ignored, c.ignored) << c.query;
  }
}

TEST(WebVibration, PulsesBecomeOnOffDurations) {
  struct Case {
    std::vector<HapticPulse> pulses;
    std::vector<uint32_t> pattern;
  };
  const Case cases[] = {
      {{}, {}},
      {{{0, 12, 0.25f}}, {12}},
      {{{0, 30, 0.7f}, {90, 30, 0.7f}, {180, 50, 1.0f}}, {30, 60, 30, 60, 50}},
      // A pattern that starts late begins with a silent "on" of 0 ms.
      {{{40, 10, 1.0f}}, {0, 40, 10}},
      // Overlapping and touching pulses merge; a pulse inside another adds nothing; empty pulses are skipped.
      {{{0, 30, 1.0f}, {20, 30, 1.0f}, {50, 10, 1.0f}}, {60}},
      {{{0, 50, 1.0f}, {10, 5, 1.0f}, {70, 0, 1.0f}, {80, 5, 1.0f}}, {50, 30, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(VibrationPattern(c.pulses), c.pattern);
}

TEST(WebVibration, EveryHapticKindHasAPattern) {
  for (auto type : {engine::HapticType::Selection, engine::HapticType::Success, engine::HapticType::Warning,
                    engine::HapticType::Failure, engine::HapticType::LightImpact, engine::HapticType::MediumImpact,
                    engine::HapticType::HeavyImpact}) {
    const auto pattern = VibrationPattern(engine::HapticPattern(type));
    ASSERT_FALSE(pattern.empty());
    EXPECT_EQ(pattern.size() % 2, 1u) << "ends with a buzz";
    for (size_t i = 0; i < pattern.size(); i += 2) EXPECT_GT(pattern[i], 0u);
  }
}

TEST(WebProgramArguments, TheDesktopKeepsItsOwn) {
  EXPECT_EQ(engine::platform::ProgramArguments({"--headless", "--frames", "3"}),
            (Strings{"--headless", "--frames", "3"}));
}

}  // namespace
