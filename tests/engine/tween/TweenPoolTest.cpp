// The tween pool: finished tweens' states are handed to new tweens, running ones never are, and a reference to
// a tween whose state moved on to another tween no longer reaches it.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/EngineTestFixture.h"
#include "engine/object/Handle.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class TweenPoolTest : public EngineTest {
 protected:
  float a = 0, b = 0, c = 0;
  static tween::Tween Move(float& v, float end, float seconds) {
    return tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, seconds).SetEase(tween::Ease::Linear);
  }
};

TEST_F(TweenPoolTest, FinishedStatesAreReusedAndOldReferencesStayDead) {
  tween::TweenManager& tweens = tween::Manager();
  tween::Tween first = Move(a, 1, 0.1f);
  Seconds(0.3);
  ASSERT_FALSE(first.IsActive());
  EXPECT_FLOAT_EQ(a, 1);
  const size_t made = tweens.pooledCount();
  // Ten tweens one after another: each takes the state the last one left.
  for (int i = 0; i < 10; ++i) {
    tween::Tween t = Move(b, float(i), 0.05f);
    EXPECT_EQ(tweens.pooledCount(), made) << "tween " << i << " made a new state instead of reusing one";
    Seconds(0.1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(b, float(i));
  }
  // The first reference now names a state that another tween used: it must neither see nor stop that tween.
  tween::Tween reusing = Move(c, 5, 1);
  EXPECT_FALSE(first.IsActive());
  first.Kill(true);
  EXPECT_TRUE(reusing.IsActive());
  Seconds(1.1);
  EXPECT_FLOAT_EQ(c, 5);
}

TEST_F(TweenPoolTest, RunningStatesAreNeverHandedOut) {
  tween::TweenManager& tweens = tween::Manager();
  // Tweens started while others run (and while one finishes in the same step) each get a state of their own:
  // every one reaches its own end value, none moves another's value.
  float values[6] = {};
  tween::Tween running[6];
  for (int i = 0; i < 6; ++i) {
    running[i] = Move(values[i], float(10 + i), 0.5f + 0.2f * float(i));
    Frames(2);
  }
  EXPECT_GE(tweens.pooledCount(), size_t(6));
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(running[i].IsActive()) << i;
  // A completion callback that starts a tween at once: the finishing state is still in use by its own step.
  float chained = 0;
  Move(a, 1, 0.05f).OnComplete([&] { Move(chained, 3, 0.1f); });
  Seconds(2);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(values[i], float(10 + i)) << i;
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(chained, 3);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenPoolTest, ReservedStatesServeLaterTweensAndNeverARunningOne) {
  tween::TweenManager& tweens = tween::Manager();
  float values[5] = {};
  tween::Tween running[3];
  for (int i = 0; i < 3; ++i) running[i] = Move(values[i], float(10 + i), 1.0f);
  const size_t before = tweens.pooledCount();
  tweens.Reserve(before + 8);
  EXPECT_EQ(tweens.pooledCount(), before + 8);
  tweens.Reserve(2);  // never fewer
  EXPECT_EQ(tweens.pooledCount(), before + 8);
  // Eight more tweens while three run: all from the reserve, none sharing a running one's state.
  float more[8] = {};
  tween::Tween added[8];
  for (int i = 0; i < 8; ++i) added[i] = Move(more[i], float(i + 1), 0.5f);
  EXPECT_EQ(tweens.pooledCount(), before + 8);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(running[i].IsActive()) << i;
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(added[i].IsActive()) << i;
  Seconds(1.2);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(values[i], float(10 + i)) << i;
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(more[i], float(i + 1)) << i;
  // One past the reserve goes to the heap again, and still runs its own.
  for (int i = 0; i < 8; ++i) added[i] = Move(more[i], 0, 1.0f);
  for (int i = 0; i < 3; ++i) running[i] = Move(values[i], 0, 1.0f);
  Move(values[3], 7, 0.2f);
  EXPECT_EQ(tweens.pooledCount(), before + 9);
  Seconds(1.2);
  EXPECT_FLOAT_EQ(values[3], 7);
  EXPECT_FLOAT_EQ(more[7], 0);
}

TEST_F(TweenPoolTest, CallablesWithHandlesAreKeptInPlace) {
  // The lambdas the game hands to tweens hold handles and small values; they must fit the state's own
  // storage, or every tween would go to the heap again.
  Object* o = Object::Create("target");
  Handle<Object> h(o);
  auto getter = [h] { return h ? 1.0f : 0.0f; };
  auto completion = [h, self = Handle<Object>(o)] { (void)h; };
  EXPECT_TRUE(tween::TweenCallback::kFits<decltype(completion)>);
  auto body = [get = getter, set = getter, start = Color{}, end = Color{}](bool, float) {};
  EXPECT_TRUE(tween::TweenBody::kFits<decltype(body)>);
  // A larger callable still works, from the heap.
  std::array<char, 200> big{};
  big.fill('x');
  std::string seen;
  auto large = [big, &seen] { seen.assign(big.begin(), big.end()); };
  EXPECT_FALSE(tween::TweenCallback::kFits<decltype(large)>);
  tween::DelayedCall(0.1f, large);
  Seconds(0.2);
  EXPECT_EQ(seen, std::string(200, 'x'));
}

}  // namespace
