/*
 * Checks the play selection that Context keeps for the whole process, and the timed callbacks it
 * hands out as routines. State tests write through Context::Current(), then reset it or build a
 * new Engine, and read it back. Routine tests start a callback on a component and step simulated
 * frames, so a delay is checked as an exact frame count instead of wall time. The selection
 * outlives a single test, so the fixture resets it on teardown.
 */
#include "core/Context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/EngineTestFixture.h"

using namespace engine;

namespace {

// Empty on purpose: a routine is started on a component, and its life follows that component's
// object.
struct Host : Component {};

class ContextTest : public EngineTest {
 protected:
  // Runs before the base fixture is torn down, and keeps one test's selection from reaching the
  // next.
  ~ContextTest() override { Context::Reset(); }
  // Must stay declared before host, whose initialiser uses it: members are initialised in
  // declaration order.
  Object* panel = Object::Create("Panel");
  Host* host = panel->AddComponent<Host>();
};

// Every run starts from the launch values, whatever an earlier run in the same process left.
TEST(ContextLaunch, StartsFromTheLaunchValues) {
  {
    // The inner scope ends this engine before the next is built, so the test holds whether the
    // reset happens at the end of one run or at the start of the next.
    Engine earlier;
    Context::Current().selectedSong = KEZ_Song::FinalFlare;
    Context::Current().isPlaying = true;
    Context::Current().selectedButton = {1};
  }
  Engine engine;
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song::Tutorial);
  EXPECT_EQ(Context::Current().selectedWeek, KEZ_Week(0));
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::EASY);
  EXPECT_EQ(Context::Current().modePlay, MODE_PLAY::FREE_PLAY);
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_TRUE(Context::Current().FistTimeInFree);
  EXPECT_FALSE(Context::Current().IsHot);
  EXPECT_TRUE(Context::Current().selectedButton.empty());
}

TEST_F(ContextTest, ResetRestoresTheLaunchValues) {
  // The fields are moved off their launch values first, so one that Reset left alone would fail
  // below. A new field needs a line in both halves.
  Context::Current().selectedSong = KEZ_Song::FinalFlare;
  Context::Current().selectedWeek = KEZ_Week::Summit;
  Context::Current().selectedDiff = Difficult::HARD;
  Context::Current().modePlay = MODE_PLAY::ENDLESS_MODE;
  Context::Current().isPlaying = true;
  Context::Current().FistTimeInFree = false;
  Context::Current().IsHot = true;
  Context::Current().selectedButton = {2, 2};
  Context::Reset();
  EXPECT_EQ(Context::Current().selectedSong, KEZ_Song::Tutorial);
  EXPECT_EQ(Context::Current().selectedWeek, KEZ_Week(0));
  EXPECT_EQ(Context::Current().selectedDiff, Difficult::EASY);
  EXPECT_EQ(Context::Current().modePlay, MODE_PLAY::FREE_PLAY);
  EXPECT_FALSE(Context::Current().isPlaying);
  EXPECT_TRUE(Context::Current().FistTimeInFree);
  EXPECT_FALSE(Context::Current().IsHot);
  EXPECT_TRUE(Context::Current().selectedButton.empty());
}

TEST_F(ContextTest, CallbackRunsOnceAfterItsDelayInGameTime) {
  std::vector<int64_t> calls;
  host->StartRoutine(Context::IECallback(2, [&] { calls.push_back(Time::Current().frameCount); }));
  Frames(119);
  EXPECT_TRUE(calls.empty());
  Frames(1);  // 120 frames of 1/60 s
  // The extra time shows that the callback does not repeat: a second call would add another entry.
  Seconds(3);
  EXPECT_EQ(calls, std::vector<int64_t>{120});
}

TEST_F(ContextTest, CallbackNeverRunsWhenItsObjectGoesAwayFirst) {
  struct Case {
    const char* name;
    void (*end)(Object*);
  };
  const Case cases[] = {
      {"hidden", [](Object* o) { o->SetActive(false); }},
      {"parent hidden", [](Object* o) { o->parent()->SetActive(false); }},
      {"destroyed", [](Object* o) { Destroy(o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* root = Object::Create("Root");
    Object* obj = root->AddChild("Popup");
    auto* h = obj->AddComponent<Host>();
    // After the destroyed case obj no longer points at a live object, so the handle is asked
    // before it is used again.
    Handle<Object> alive(obj);
    bool ran = false;
    h->StartRoutine(Context::IECallback(2, [&ran] { ran = true; }));
    Seconds(1);
    c.end(obj);
    // 1 s + 1.5 s = 2.5 s, so the 2 s delay runs out while the object is hidden or gone.
    Seconds(1.5);
    root->SetActive(true);
    if (alive) alive->SetActive(true);
    // A routine that was only paused at 1 s would need 1 s more, so 3 s after showing the object
    // again is enough to expose it.
    Seconds(3);
    EXPECT_FALSE(ran);
    // The callback refers to this iteration's ran, so its tree is taken down before that variable
    // leaves scope.
    Destroy(root);
    Frames(1);
  }
}

TEST_F(ContextTest, TimeScaleZeroHoldsTheCallback) {
  bool ran = false;
  host->StartRoutine(Context::IECallback(1, [&] { ran = true; }));
  Seconds(0.5);
  Time::Current().timeScale = 0;
  // Half the delay is used up before the stop. A delay in unscaled time would fire here, and one
  // that started over would miss the 0.5 s left at the end.
  Seconds(5);
  EXPECT_FALSE(ran);
  Time::Current().timeScale = 1;
  Seconds(0.5);
  EXPECT_TRUE(ran);
}

TEST_F(ContextTest, LoopRunsAtOnceThenEveryDelayAndEndsOneDelayAfterTheLast) {
  std::vector<int64_t> a, b;
  host->StartRoutine(Context::IECallbackLoop(
      0.5f, 2, [&] { a.push_back(Time::Current().frameCount); }, [&] { b.push_back(Time::Current().frameCount); }));
  // Well past the end at 1.0 s, so a third run or a second end call would show as an extra entry.
  Seconds(3);
  EXPECT_EQ(a, (std::vector<int64_t>{0, 30}));  // 0 s and 0.5 s
  EXPECT_EQ(b, std::vector<int64_t>{60});       // 1.0 s
}

TEST_F(ContextTest, LoopRunsTheCountRoundedUp) {
  struct Case {
    float count;
    int runs;
  };
  // Runs go on while the index is below the count: for 2.5 the indexes 0, 1 and 2 qualify, giving
  // three runs. Zero and negative counts give none, but the end callback is still due.
  const Case cases[] = {{3, 3}, {2.5f, 3}, {1, 1}, {0.2f, 1}, {0, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    int runs = 0;
    // Stays at -1 if the end callback is never called, which makes the difference below negative
    // and fails every case.
    int64_t endFrame = -1;
    const int64_t startFrame = Time::Current().frameCount;
    host->StartRoutine(Context::IECallbackLoop(
        0.25f, c.count, [&] { ++runs; }, [&] { endFrame = Time::Current().frameCount; }));
    Seconds(2);
    EXPECT_EQ(runs, c.runs);
    // 0.25 s is 15 frames; the end comes one delay after the last run, or at once.
    EXPECT_EQ(endFrame - startFrame, 15 * c.runs);
  }
}

TEST_F(ContextTest, LoopStopsWithItsObject) {
  int runs = 0;
  bool ended = false;
  host->StartRoutine(Context::IECallbackLoop(0.5f, 4, [&] { ++runs; }, [&] { ended = true; }));
  // Runs fall at 0 s and 0.5 s; the next is due at 1.0 s, after the panel is hidden.
  Seconds(0.75);
  panel->SetActive(false);
  Seconds(3);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(ended);
}

TEST_F(ContextTest, ExitGameAsksTheEngineToQuit) {
  EXPECT_FALSE(engine.quitRequested());
  Context::ExitGame();
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
