/*
 * Tests delayed and repeating calls that a component schedules by name. Time moves only when a
 * test steps it with Seconds or Frames, at 60 frames a second, so delays can be checked as exact
 * frame numbers. Callbacks either note the current frame or raise a counter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineTestFixture.h"

using namespace engine;

namespace {

struct Host : Component {};

class InvokeTest : public EngineTest {
 protected:
  // Declared before host, since members are initialised in this order and host is added to obj.
  Object* obj = Object::Create("Popup");
  Host* host = obj->AddComponent<Host>();
  std::vector<int64_t> frames;
  std::function<void()> Mark() {
    return [this] { frames.push_back(Time::Current().frameCount); };
  }
};

TEST_F(InvokeTest, RunsOnceAfterItsDelay) {
  host->Invoke("Close", 0.5f, Mark());
  EXPECT_TRUE(host->IsInvoking("Close"));
  Seconds(2);
  EXPECT_EQ(frames, std::vector<int64_t>{30});
  EXPECT_FALSE(host->IsInvoking("Close"));
}

TEST_F(InvokeTest, TimeScaleZeroHoldsIt) {
  host->Invoke("Close", 0.5f, Mark());
  Time::Current().timeScale = 0;
  Seconds(2);
  EXPECT_TRUE(frames.empty());
  Time::Current().timeScale = 1;
  // The frozen seconds count for nothing, so the whole 0.5 s delay is still to come; 0.6 leaves a
  // margin.
  Seconds(0.6);
  EXPECT_EQ(frames.size(), 1u);
}

TEST_F(InvokeTest, StopsWithoutRunningWhenItsObjectGoesAway) {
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
    Object* o = root->AddChild("Child");
    auto* h = o->AddComponent<Host>();
    Handle<Object> alive(o);
    int runs = 0;
    h->Invoke("Close", 1, [&runs] { ++runs; });
    h->InvokeRepeating("Tick", 0.1f, 0.1f, [&runs] { ++runs; });
    // Long enough for Tick to have run several times, and too short for Close, which is due at 1
    // s.
    Seconds(0.55);
    const int before = runs;
    c.end(o);
    Seconds(0.5);
    // Showing the objects again must not revive the calls. The handle turns false once the object
    // is destroyed, so only a living one is touched.
    root->SetActive(true);
    if (alive) alive->SetActive(true);
    Seconds(2);
    EXPECT_EQ(runs, before);
    Destroy(root);
    Frames(1);
  }
}

TEST_F(InvokeTest, CancelByNameOrAll) {
  int a = 0, b = 0;
  host->Invoke("A", 0.2f, [&a] { ++a; });
  host->Invoke("B", 0.2f, [&b] { ++b; });
  host->CancelInvoke("A");
  Seconds(0.5);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  host->Invoke("A", 0.2f, [&a] { ++a; });
  host->InvokeRepeating("B", 0.1f, 0.1f, [&b] { ++b; });
  // Without a name it cancels everything pending, so both counters keep their values from the
  // first round.
  host->CancelInvoke();
  Seconds(0.5);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST_F(InvokeTest, RepeatingRunsFirstAfterTheDelayThenEveryRate) {
  host->InvokeRepeating("Tick", 0.5f, 0.25f, Mark());
  Seconds(1.1);
  // 0.5, 0.75 and 1.0 s are frames 30, 45 and 60; the next run, at 1.25 s, lies beyond the 1.1 s
  // stepped.
  EXPECT_EQ(frames, (std::vector<int64_t>{30, 45, 60}));
}

TEST_F(InvokeTest, OnAHiddenObjectIsIgnored) {
  obj->SetActive(false);
  // The call is dropped, not postponed: showing the object afterwards does not start it.
  host->Invoke("Close", 0.1f, Mark());
  obj->SetActive(true);
  Seconds(1);
  EXPECT_TRUE(frames.empty());
}

}  // namespace
