/*
 * Checks a relay that calls its listeners with a value, above all when the listeners change while
 * it is dispatching. A test listener writes its name and the value to a shared log, so the log
 * shows who was called and in which order. Some of its methods add or remove listeners from inside
 * the call. Further tests cover function listeners keyed by owner, and a dispatch started from
 * within another.
 */
#include "engine/event/Relay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Listener {
  std::string name;
  std::vector<std::string>* log;
  // Needed only by the methods below that change the relay; the plain logging ones work with both
  // pointers left null.
  Relay<int>* relay = nullptr;
  Listener* other = nullptr;

  void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + "/other:" + std::to_string(v)); }
  void RemoveOther(int v) {
    OnValue(v);
    relay->RemoveListener(other, &Listener::OnValue);
  }
  // A listener is known by its owner and its method together, so it must name this very method to
  // take itself off.
  void RemoveSelf(int v) {
    OnValue(v);
    relay->RemoveListener(this, &Listener::RemoveSelf);
  }
  void AddOther(int v) {
    OnValue(v);
    relay->AddListener(other, &Listener::OnValue);
  }
};

using Log = std::vector<std::string>;

TEST(Relay, DispatchesInTheOrderListenersWereAdded) {
  Log log;
  Relay<int> relay;
  // The names are added out of alphabetical order, so a relay that sorted its listeners would
  // fail.
  Listener c{"c", &log}, a{"a", &log}, b{"b", &log};
  relay.AddListener(&c, &Listener::OnValue);
  relay.AddListener(&a, &Listener::OnValue);
  relay.AddListener(&b, &Listener::OnValue);
  relay.Dispatch(1);
  EXPECT_EQ(log, (Log{"c:1", "a:1", "b:1"}));
}

TEST(Relay, AddingTheSameListenerTwiceKeepsOne) {
  Log log;
  Relay<int> relay;
  Listener a{"a", &log}, b{"b", &log};
  relay.AddListener(&a, &Listener::OnValue);
  relay.AddListener(&a, &Listener::OnValue);
  relay.AddListener(&a, &Listener::OnOther);  // another method of the same owner is another listener
  relay.AddListener(&b, &Listener::OnValue);  // so is the same method of another owner
  relay.AddListener(&a, &Listener::OnValue);
  // Two methods of a and one of b. The repeated adds are dropped and leave a in its first place.
  EXPECT_EQ(relay.listenerCount(), 3u);
  relay.Dispatch(2);
  EXPECT_EQ(log, (Log{"a:2", "a/other:2", "b:2"}));
  relay.RemoveListener(&a, &Listener::OnValue);
  relay.AddListener(&a, &Listener::OnValue);  // removed then added again: now last
  log.clear();
  relay.Dispatch(3);
  EXPECT_EQ(log, (Log{"a/other:3", "b:3", "a:3"}));
}

TEST(Relay, RemovedDuringDispatchIsNotCalledAgain) {
  Log log;
  Relay<int> relay;
  Listener a{"a", &log, &relay}, b{"b", &log, &relay};
  a.other = &b;
  // The remover must come before b: it takes b off before b's turn in the same dispatch.
  relay.AddListener(&a, &Listener::RemoveOther);
  relay.AddListener(&b, &Listener::OnValue);
  relay.Dispatch(1);
  // Here the remover asks for b again, which is already gone; that has to pass without effect.
  relay.Dispatch(2);
  EXPECT_EQ(log, (Log{"a:1", "a:2"}));
  EXPECT_EQ(relay.listenerCount(), 1u);
}

TEST(Relay, RemovingItselfDuringDispatchLeavesTheOthers) {
  Log log;
  Relay<int> relay;
  Listener a{"a", &log, &relay}, b{"b", &log, &relay};
  relay.AddListener(&a, &Listener::RemoveSelf);
  relay.AddListener(&b, &Listener::OnValue);
  relay.Dispatch(1);
  relay.Dispatch(2);
  // b:1 shows that the listener after the removed one is not skipped.
  EXPECT_EQ(log, (Log{"a:1", "b:1", "b:2"}));
}

TEST(Relay, AddedDuringDispatchIsCalledFromTheNextDispatchOn) {
  Log log;
  Relay<int> relay;
  Listener a{"a", &log, &relay}, b{"b", &log, &relay};
  a.other = &b;
  relay.AddListener(&a, &Listener::AddOther);
  relay.Dispatch(1);
  EXPECT_EQ(log, (Log{"a:1"}));
  relay.Dispatch(2);  // adding again is a no-op: still one b
  EXPECT_EQ(log, (Log{"a:1", "a:2", "b:2"}));
}

TEST(Relay, AddingManyDuringDispatchMovesNobody) {
  Log log;
  Relay<int> relay;
  // The relay is given raw pointers. Separate allocations keep each listener at its address while
  // this vector grows.
  std::vector<std::unique_ptr<Listener>> added;
  int calls = 0;
  relay.AddListener(&calls, [&](int) {
    ++calls;
    for (int i = 0; i < 64; ++i) {
      added.push_back(std::make_unique<Listener>(Listener{"n" + std::to_string(i), &log}));
      // Added while the function that adds them is still running, so growth of the relay's list
      // must not move or destroy that function and its captures.
      relay.AddListener(added.back().get(), &Listener::OnValue);
    }
  });
  relay.Dispatch(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.empty());
  // The function itself and the 64 listeners, none of which was called in this dispatch.
  EXPECT_EQ(relay.listenerCount(), 65u);
}

TEST(Relay, FunctionListenersAreOnePerOwnerAndRemovableByOwner) {
  Relay<int> relay;
  int owner = 0, total = 0;
  // Two functions cannot be compared, so the owner's address alone identifies this kind of
  // listener.
  relay.AddListener(&owner, [&total](int v) { total += v; });
  relay.AddListener(&owner, [&total](int v) { total += 100 * v; });  // same owner: ignored
  relay.Dispatch(2);
  EXPECT_EQ(total, 2);
  relay.RemoveListener(&owner);
  relay.Dispatch(2);
  EXPECT_EQ(total, 2);
}

TEST(Relay, RemoveAllListenersOfAnOwner) {
  Log log;
  Relay<int> relay;
  Listener a{"a", &log}, b{"b", &log};
  relay.AddListener(&a, &Listener::OnValue);
  relay.AddListener(&a, &Listener::OnOther);
  relay.AddListener(&b, &Listener::OnValue);
  // Takes both of a's methods off at once, without naming them.
  relay.RemoveAllListenersOf(&a);
  relay.Dispatch(5);
  EXPECT_EQ(log, (Log{"b:5"}));
}

TEST(Relay, NestedDispatchIsSafe) {
  Relay<int> relay;
  std::vector<int> seen;
  int owner = 0;
  relay.AddListener(&owner, [&](int v) {
    seen.push_back(v);
    // The same listener is entered again before its outer call returns. The falling value ends the
    // nesting at 0.
    if (v > 0) relay.Dispatch(v - 1);
  });
  relay.Dispatch(3);
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
}

}  // namespace
