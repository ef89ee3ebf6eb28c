/*
 * Tests coroutines owned by a component: when they resume, and what ends them early. Each test
 * starts routines of a small recording component, steps the frame clock by hand and compares the
 * log with the expected order. A started routine runs up to its first wait inside StartRoutine
 * itself, and the expected frame counts build on that. Hiding or destroying the owner ends its
 * routines for good.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTestFixture.h"
#include "engine/routine/Routine.h"

using namespace engine;

namespace {

struct Recorder : Component {
  std::vector<std::string> log;
  int resumes = 0;

  // The text is taken by value so that it lives in the coroutine's own frame; a reference to a
  // temporary would dangle after the wait.
  Routine WaitThenMark(float seconds, std::string mark) {
    co_await WaitSeconds(seconds);
    log.push_back(mark);
  }
  Routine CountFrames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      ++resumes;
    }
  }
  Routine Child(std::string mark) {
    log.push_back(mark + "-begin");
    co_await WaitSeconds(0.1f);
    log.push_back(mark + "-end");
  }
  Routine Parent() {
    log.push_back("parent-begin");
    // The parent stays suspended until the child has finished, so "b" cannot begin before "a"
    // ends.
    co_await Child("a");
    co_await Child("b");
    log.push_back("parent-end");
  }
  Routine Realtime(float seconds) {
    co_await WaitRealtime(seconds);
    log.push_back("real");
  }
  Routine FixedSteps(int n) {
    for (int i = 0; i < n; ++i) co_await WaitFixedStep();
    log.push_back("fixed");
  }
  Routine EndOfFrameMark() {
    co_await EndOfFrame();
    log.push_back("eof");
  }
};

class RoutineTest : public EngineTest {
 protected:
  Object* obj = Object::Create("Obj");
  Recorder* rec = obj->AddComponent<Recorder>();
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesWhenTheTimeHasCome) {
  rec->StartRoutine(rec->WaitThenMark(0.5f, "done"));
  // 29 frames are about 0.483 s, one frame short of the wait.
  Frames(29);
  EXPECT_TRUE(rec->log.empty());
  Frames(1);  // 30 frames of 1/60 s = 0.5 s
  EXPECT_EQ(rec->log, std::vector<std::string>{"done"});
}

TEST_F(RoutineTest, DeactivatedBeforeItsWaitEndsNeverResumes) {
  rec->StartRoutine(rec->WaitThenMark(1.0f, "ran"));
  Seconds(0.5);
  obj->SetActive(false);
  Seconds(1.0);
  obj->SetActive(true);
  Seconds(2.0);
  EXPECT_TRUE(rec->log.empty());
  // The routine was removed when the object was hidden, not merely paused, so nothing is left to
  // resume after it is shown again.
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, ParentDeactivationStopsAChildObjectsRoutines) {
  Object* child = obj->AddChild("Child");
  auto* childRec = child->AddComponent<Recorder>();
  childRec->StartRoutine(childRec->WaitThenMark(0.2f, "ran"));
  // Only the parent is hidden; the child's own flag is untouched, yet its routine must stop as
  // well.
  obj->SetActive(false);
  Seconds(1.0);
  EXPECT_TRUE(childRec->log.empty());
}

TEST_F(RoutineTest, DestroyedObjectsRoutinesStop) {
  rec->StartRoutine(rec->WaitThenMark(0.2f, "ran"));
  Handle<Recorder> handle(rec);
  Destroy(obj);
  EXPECT_TRUE(handle);  // gone only at the end of the frame
  Frames(1);
  EXPECT_FALSE(handle);
  Seconds(1.0);
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitHoldsAtTimeScaleZeroRealtimeDoesNot) {
  rec->StartRoutine(rec->WaitThenMark(0.5f, "game"));
  rec->StartRoutine(rec->Realtime(0.5f));
  Time::Current().timeScale = 0;
  Seconds(2.0);
  // Two real seconds pass while game time stands still, so only the realtime wait can end.
  EXPECT_EQ(rec->log, std::vector<std::string>{"real"});
  Time::Current().timeScale = 1;
  Seconds(0.5);
  EXPECT_EQ(rec->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInOrderInsideTheParent) {
  rec->StartRoutine(rec->Parent());
  // Checked before any frame has run: the start went through the parent and into the first child,
  // up to its wait.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"parent-begin", "a-begin"}));
  Seconds(0.5);
  EXPECT_EQ(rec->log, (std::vector<std::string>{"parent-begin", "a-begin", "a-end", "b-begin", "b-end", "parent-end"}));
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
  RoutineId a = rec->StartRoutine(rec->WaitThenMark(0.1f, "a"));
  rec->StartRoutine(rec->WaitThenMark(0.1f, "b"));
  rec->StopRoutine(a);
  Seconds(0.5);
  EXPECT_EQ(rec->log, std::vector<std::string>{"b"});
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  rec->StartRoutine(rec->CountFrames(5));
  Frames(3);
  // The start already reached the first NextFrame, so three frames give three resumes.
  EXPECT_EQ(rec->resumes, 3);
  Frames(5);
  // Eight frames have passed by now, but the loop ended after its fifth resume.
  EXPECT_EQ(rec->resumes, 5);
}

TEST_F(RoutineTest, FixedStepsFollowGameTime) {
  rec->StartRoutine(rec->FixedSteps(5));  // 5 × 0.02 = 0.1 s
  Frames(5);                              // 0.083 s: 4 fixed steps
  EXPECT_TRUE(rec->log.empty());
  // The sixth frame brings game time to 0.1 s, which makes the fifth step due.
  Frames(1);
  EXPECT_EQ(rec->log, std::vector<std::string>{"fixed"});
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
  struct Starter : Component {
    Recorder* rec = nullptr;
    void Update() override {
      // Starts the routine exactly once, in the middle of frame 2, which is also the last frame
      // the test runs. A resume put off to the next frame would leave the log empty.
      if (Time::Current().frameCount == 2) rec->StartRoutine(rec->EndOfFrameMark());
    }
  };
  obj->AddComponent<Starter>()->rec = rec;
  Frames(2);
  EXPECT_EQ(rec->log, std::vector<std::string>{"eof"});
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
  obj->SetActive(false);
  // 0 is the id that stands for no routine, so a caller can tell a refused start from a real one.
  EXPECT_EQ(rec->StartRoutine(rec->WaitThenMark(0.1f, "x")), 0u);
}

}  // namespace
