/*
 * Exercises LANEBEAT_CHECK and ErrorOncePerRun. Failing checks run as death tests: a child process
 * has to die and its error output has to match a pattern, so the parent never sees the abort. A
 * check that holds runs in the test process itself, to show that execution goes on past it. The
 * once-per-run error is watched through a log sink that is swapped in for the test and put back
 * before the collected lines are compared.
 */
#include "engine/object/Check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// The checks must be compiled into the build the tests run in.
static_assert(LANEBEAT_CHECKS, "the tests run with LANEBEAT_CHECK on");

class CheckDeathTest : public ::testing::Test {
 protected:
  // The engine's audio and loading threads may be running in the parent: the child starts afresh.
  CheckDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CheckDeathTest, AFailedCheckLogsTheConditionWhereItIsAndTheMessageThenAborts) {
  const int lanes = 4;
  EXPECT_DEATH(LANEBEAT_CHECK(lanes == 5, "the field has four lanes; build the fifth first"),
               "check failed: lanes == 5 at .*CheckTest\\.cpp:[0-9]+: the field has four lanes; build the fifth first");
  const std::string why = "made at run time";
  EXPECT_DEATH(LANEBEAT_CHECK(why.empty(), "a message " + why), "why\\.empty\\(\\) .*: a message made at run time");
}

TEST_F(CheckDeathTest, TheEngineChecksItsOwnWiring) {
  struct Case {
    const char* what;
    void (*run)();
    const char* says;
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  // Each one runs inside the child process.
  const Case cases[] = {
      {"a second engine", [] {
         Engine first;
         Engine second;
       },
       "only one Engine may exist at a time"},
      {"the engine when none runs", [] { (void)Engine::Current(); }, "no Engine exists"},
      {"the scene manager when none is made", [] {
         Engine engine;
         (void)SceneManager::Current();
       },
       "no SceneManager exists"},
  };
  // An engine still alive here would spoil the cases: the first Engine of the first case would
  // already fail, and Current() in the second would find one.
  ASSERT_EQ(Engine::TryCurrent(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(c.run(), std::string("check failed: .*") + c.says);
  }
}

TEST(Check, AHoldingCheckEvaluatesItsConditionOnceAndGoesOn) {
  int evaluated = 0;
  // The side effect is the counter: a macro that expanded its condition twice would leave 2 in it.
  LANEBEAT_CHECK(++evaluated == 1, "evaluated once");
  EXPECT_EQ(evaluated, 1);
}

TEST(Check, AnErrorOncePerRunIsLoggedOnceInEachRun) {
  std::vector<std::string> lines;
  log::Sink previous = log::SetSink([&lines](log::Level level, std::string_view line) {
    if (level == log::Level::Error) lines.emplace_back(line);
  });
  {
    Engine run;
    EXPECT_TRUE(ErrorOncePerRun("seam", "the seam is missing"));
    EXPECT_FALSE(ErrorOncePerRun("seam", "the seam is missing"));
    EXPECT_TRUE(ErrorOncePerRun("other seam", "the other seam is missing"));
  }
  {
    Engine next;
    EXPECT_TRUE(ErrorOncePerRun("seam", "the seam is missing"));
  }
  // The sink holds a reference to the local lines, so it has to be taken out before this function
  // returns.
  log::SetSink(std::move(previous));
  EXPECT_EQ(lines, (std::vector<std::string>{"the seam is missing", "the other seam is missing",
                                             "the seam is missing"}));
}

}  // namespace
