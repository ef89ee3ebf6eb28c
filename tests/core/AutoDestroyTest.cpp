/*
 * Checks that AutoDestroy retires its object after timeOut seconds of game time, by hiding it,
 * returning it to SimplePool or destroying it, as typeDestroy says. Each test spawns an effect
 * from one of three prefabs, lets frames pass and then looks at the object and the pool's count.
 * Reuse matters most: a pooled object must be parked once and start its time afresh when spawned
 * again.
 */
#include "core/AutoDestroy.h"

#include <gtest/gtest.h>

#include "core/SimplePool.h"
#include "engine/EngineTestFixture.h"

using namespace engine;

namespace {

Prefab EffectPrefab(const char* name, TYPE_DESTROY type) {
  return Prefab{name, [type](Object& root) {
                  auto* a = root.AddComponent<AutoDestroy>();
                  a->typeDestroy = type;
                  a->timeOut = 0.5f;
                }};
}

class AutoDestroyTest : public EngineTest {
 protected:
  // The pool tells prefabs apart by address, so spawning and counting must use the same member.
  Prefab disable = EffectPrefab("Disable", TYPE_DESTROY::DISABLE);
  Prefab despawn = EffectPrefab("Despawn", TYPE_DESTROY::DESPAWN);
  Prefab destroy = EffectPrefab("Destroy", TYPE_DESTROY::DESTROY);
};

TEST_F(AutoDestroyTest, DefaultsToHalfASecond) {
  auto* a = Object::Create("Fx")->AddComponent<AutoDestroy>();
  EXPECT_FLOAT_EQ(a->timeOut, 0.5f);
}

TEST_F(AutoDestroyTest, RetiresOnlyOnceTheTimeOutHasPassed) {
  struct Case {
    const Prefab* prefab;
    bool hidden, parked, destroyed;
  };
  const Case cases[] = {
      {&disable, true, false, false},
      {&despawn, true, true, false},
      {&destroy, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab->name);
    Object* fx = SimplePool::Spawn(*c.prefab, {1, 0, 0}, {}, true);
    // The handle turns false once the object is destroyed. After the time out the test goes
    // through it, since fx may then dangle.
    Handle<Object> h(fx);
    Frames(29);  // just short of the time out
    ASSERT_TRUE(h);
    EXPECT_TRUE(fx->activeSelf());
    Frames(2);
    EXPECT_EQ(!h, c.destroyed);
    if (h) {
      EXPECT_EQ(!h->activeSelf(), c.hidden);
    }
    EXPECT_EQ(SimplePool::GetStackCount(c.prefab), c.parked ? 1 : 0);
  }
}

TEST_F(AutoDestroyTest, HiddenByItsPoolIsParkedOnce) {
  Object* fx = SimplePool::Spawn(despawn);
  Seconds(0.2);
  SimplePool::Despawn(fx);
  EXPECT_EQ(SimplePool::GetStackCount(&despawn), 1);
  Seconds(1);
  EXPECT_EQ(SimplePool::GetStackCount(&despawn), 1);
  // Had the object been parked twice, both spawns would return it. The first must reuse it and the
  // second must give another.
  EXPECT_EQ(SimplePool::Spawn(despawn), fx);
  EXPECT_NE(SimplePool::Spawn(despawn), fx);
}

TEST_F(AutoDestroyTest, HidingRetiresAtOnce) {
  Object* fx = SimplePool::Spawn(destroy);
  Handle<Object> h(fx);
  Seconds(0.1);
  // Hiding at 0.1 s triggers the retirement early, and one frame later the object is gone.
  fx->SetActive(false);
  Frames(1);
  EXPECT_FALSE(h);
}

TEST_F(AutoDestroyTest, ShownAgainStartsItsTimeAnew) {
  Object* fx = SimplePool::Spawn(despawn);
  Seconds(1);
  ASSERT_FALSE(fx->activeSelf());
  // Time spent in the pool must not count. After the respawn 0.4 s is still within the half
  // second, and 0.6 s is past it.
  Seconds(1);
  ASSERT_EQ(SimplePool::Spawn(despawn), fx);
  EXPECT_DOUBLE_EQ(fx->GetComponent<AutoDestroy>()->timeStart, Time::Current().time);
  Seconds(0.4);
  EXPECT_TRUE(fx->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(fx->activeSelf());
}

TEST_F(AutoDestroyTest, CountsGameTimeSoAPauseHoldsIt) {
  Object* fx = SimplePool::Spawn(disable);
  Time::Current().timeScale = 0;
  // Three seconds at time scale 0 add no game time, so the full half second is still to run once
  // the scale is back at 1.
  Seconds(3);
  EXPECT_TRUE(fx->activeSelf());
  Time::Current().timeScale = 1;
  Seconds(0.6);
  EXPECT_FALSE(fx->activeSelf());
}

TEST_F(AutoDestroyTest, DestroyingItsSceneRetiresNothing) {
  Object* fx = SimplePool::Spawn(despawn);
  (void)fx;
  // Unloading takes the object down with its scene. It must not be parked on the way, or the pool
  // would hold a destroyed object.
  engine.UnloadScene(scene);
  EXPECT_EQ(SimplePool::GetStackCount(&despawn), 0);
}

}  // namespace
