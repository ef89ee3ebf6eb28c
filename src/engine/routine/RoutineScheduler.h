#pragma once
// Runs the routines of every component: resumes them in start order at their step of the frame.

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;
using RoutineId = uint64_t;

class RoutineScheduler {
 public:
  enum class Wait { None, NextFrame, EndOfFrame, FixedStep, Seconds, Realtime, Until };

  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  [[nodiscard]] bool IsRunning(RoutineId id) const;
  [[nodiscard]] size_t count() const;

  void StepFixed();
  void StepUpdate();
  void StepEndOfFrame();
  // Destroys every routine (engine shutdown).
  void Clear();

  struct Entry {
    RoutineId id = 0;
    Component* owner = nullptr;
    std::weak_ptr<LifeToken> ownerLife;
    Routine root;
    std::coroutine_handle<> leaf;
    Wait wait = Wait::None;
    double wakeAt = 0;
    int64_t suspendFrame = 0;
    std::function<bool()> predicate;
    bool stopped = false;
    bool finished = false;
  };

  // The entry being resumed, for the awaitables; nullptr outside a routine.
  static Entry* Current();

 private:
  void Resume(Entry& e);
  void Purge();
  template <class Pred>
  void Step(Pred due);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> free_;
  std::vector<std::unique_ptr<Entry>> dying_;
  RoutineId nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
