/*
 * Exercises a pool that parks despawned objects and hands them out again, with place, rotation and
 * visibility set anew on every spawn. Each prefab has its own queue, looked up by the prefab's
 * address, and a PoolMember component marks the objects a pool made. Destruction is queued until a
 * frame runs, so tests call Frames(1) before checking that something is gone.
 */
#include "core/SimplePool.h"

#include <gtest/gtest.h>

#include "core/LogCapture.h"
#include "engine/EngineTestFixture.h"

using namespace engine;

namespace {

struct Spark : Component {
  // Counts how often the object was really switched on, which tells a hidden spawn from one that
  // was shown and then hidden.
  int enables = 0;
  void OnEnable() override { ++enables; }
};

class SimplePoolTest : public EngineTest {
 protected:
  Prefab spark{"Spark", [](Object& root) {
                 root.AddComponent<Spark>();
                 root.AddChild("Glow");
               }};
  Prefab other{"Other", [](Object&) {}};
};

TEST_F(SimplePoolTest, SpawnDespawnSpawnReusesTheObjectAtTheNewPlace) {
  Object* a = SimplePool::Spawn(spark, {1, 2, 0}, {0, 0, 30}, true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "Spark");
  ASSERT_NE(a->GetComponent<PoolMember>(), nullptr);
  EXPECT_EQ(a->transform.position(), (Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(a->transform.localEulerAngles.z, 30);
  SimplePool::Despawn(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(SimplePool::GetStackCount(&spark), 1);
  Object* b = SimplePool::Spawn(spark, {-3, 4, 0}, {}, true);
  EXPECT_EQ(b, a);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(b->transform.position(), (Vec3{-3, 4, 0}));
  // The rotation of 30 from the first use must not carry over when the next spawn asks for none.
  EXPECT_FLOAT_EQ(b->transform.localEulerAngles.z, 0);
  EXPECT_EQ(SimplePool::GetStackCount(&spark), 0);
  // One for the first spawn and one for the reuse: a returning object wakes again, so OnEnable can
  // reset its state.
  EXPECT_EQ(b->GetComponent<Spark>()->enables, 2);
}

TEST_F(SimplePoolTest, ParkedObjectsComeBackOldestFirstAndPoolsAreKeptApart) {
  Object* a = SimplePool::Spawn(spark);
  Object* b = SimplePool::Spawn(spark);
  Object* o = SimplePool::Spawn(other);
  // b is parked before a, so b has to come back first. Despite the name GetStackCount, the order
  // is that of a queue.
  SimplePool::Despawn(b);
  SimplePool::Despawn(a);
  SimplePool::Despawn(o);
  EXPECT_EQ(SimplePool::GetStackCount(&spark), 2);
  EXPECT_EQ(SimplePool::GetStackCount(&other), 1);
  EXPECT_EQ(SimplePool::Spawn(spark), b);
  EXPECT_EQ(SimplePool::Spawn(spark), a);
  Object* fresh = SimplePool::Spawn(spark);
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
  EXPECT_NE(fresh, o);
}

TEST_F(SimplePoolTest, DespawnTwiceParksOnce) {
  Object* a = SimplePool::Spawn(spark);
  SimplePool::Despawn(a);
  // If this parked the object a second time, the two spawns below would both return it and two
  // users would share one object.
  SimplePool::Despawn(a);
  EXPECT_EQ(SimplePool::GetStackCount(&spark), 1);
  EXPECT_EQ(SimplePool::Spawn(spark), a);
  EXPECT_NE(SimplePool::Spawn(spark), a);
}

TEST_F(SimplePoolTest, DespawnOfAnObjectNoPoolMadeDestroysIt) {
  Object* loose = Object::Create("Loose");
  Handle<Object> h(loose);
  SimplePool::Despawn(loose);
  // Null is accepted and does nothing.
  SimplePool::Despawn(nullptr);
  Frames(1);
  EXPECT_FALSE(h);
}

TEST_F(SimplePoolTest, HiddenSpawnReturnsAHiddenObjectThatWakesWhenShown) {
  Spark* s = SimplePool::Spawn<Spark>(spark, {0, 3, 0}, {}, false);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->object().activeSelf());
  EXPECT_EQ(s->object().transform.position(), (Vec3{0, 3, 0}));
  EXPECT_EQ(s->enables, 0);
  s->object().SetActive(true);
  EXPECT_EQ(s->enables, 1);
  // The typed spawn yields null when the component is not on the root.
  EXPECT_EQ(SimplePool::Spawn<Spark>(other), nullptr);  // the prefab's root has no Spark
}

TEST_F(SimplePoolTest, ObjectsDestroyedWhileParkedAreSkipped) {
  Object* a = SimplePool::Spawn(spark);
  Object* b = SimplePool::Spawn(spark);
  SimplePool::Despawn(a);
  SimplePool::Despawn(b);
  Destroy(a);
  EXPECT_EQ(SimplePool::Spawn(spark), b);  // a is queued for destruction: skipped at once
  SimplePool::Despawn(b);
  Destroy(b);
  Frames(1);  // b is gone now
  Object* c = SimplePool::Spawn(spark);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->activeSelf());
  // The entry left behind by b was dropped during the spawn and is not counted as parked.
  EXPECT_EQ(SimplePool::GetStackCount(&spark), 0);
}

TEST_F(SimplePoolTest, ObjectsOfAnUnloadedSceneAreSkipped) {
  Object* a = SimplePool::Spawn(spark);
  SimplePool::Despawn(a);
  // The parked object goes with its scene while its entry stays in the pool, so the next spawn
  // must notice that and build a new one.
  engine.UnloadScene(scene);
  scene = &engine.CreateScene("Next", 1);
  engine.SetActiveScene(scene);
  Object* b = SimplePool::Spawn(spark);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->scene(), scene);
}

TEST_F(SimplePoolTest, PreloadParksTheObjectsItMakes) {
  std::vector<Object*> made = SimplePool::Preload(spark, 3);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(SimplePool::GetStackCount(&spark), 3);
  for (Object* o : made) {
    EXPECT_FALSE(o->activeSelf());
    // Preloaded objects are made hidden and never wake until they are first spawned.
    EXPECT_EQ(o->GetComponent<Spark>()->enables, 0);
  }
  for (Object* o : made) EXPECT_EQ(SimplePool::Spawn(spark), o);
}

TEST_F(SimplePoolTest, ClearAllPoolTypeOfAnUnknownPrefabOnlyLogs) {
  {
    LogCapture log;
    SimplePool::ClearAllPoolType(&spark);  // no pool exists yet in this run
    // The first call with no pools at all logs two lines; later calls log only the second, so the
    // order of these two blocks matters.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"pool null", "not ct,eturn"}));
  }
  {
    LogCapture log;
    SimplePool::ClearAllPoolType(&other);
    SimplePool::ClearAllPoolType(nullptr);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"not ct,eturn"});
  }
}

TEST_F(SimplePoolTest, ClearAllPoolTypeDestroysTheParkedAndForgetsThePool) {
  Object* parked = SimplePool::Spawn(spark);
  Object* live = SimplePool::Spawn(spark);
  SimplePool::Despawn(parked);
  Handle<Object> parkedHandle(parked);
  // Destroys what is parked and drops the pool, but leaves spawned objects in use.
  SimplePool::ClearAllPoolType(&spark);
  Frames(1);
  EXPECT_FALSE(parkedHandle);
  EXPECT_EQ(SimplePool::GetStackCount(&spark), 0);
  // The live one still has its old pool: despawning parks it there, out of reach of new spawns.
  SimplePool::Despawn(live);
  EXPECT_FALSE(live->activeSelf());
  EXPECT_EQ(SimplePool::GetStackCount(&spark), 0);
  Object* fresh = SimplePool::Spawn(spark);
  EXPECT_NE(fresh, live);
  LogCapture log;
  SimplePool::ClearAllPoolType(&spark);
  EXPECT_TRUE(log.lines.empty());  // a new pool was made for the new spawn
}

TEST_F(SimplePoolTest, ClearPoolForgetsPoolsAndLeavesObjectsAlone) {
  Object* a = SimplePool::Spawn(spark);
  SimplePool::Despawn(a);
  // Unlike ClearAllPoolType, this drops only the bookkeeping: the parked object stays alive and
  // hidden, and no later spawn returns it.
  SimplePool::ClearPool();
  EXPECT_EQ(SimplePool::GetStackCount(&spark), 0);
  Frames(1);
  EXPECT_FALSE(a->isDestroyed());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_NE(SimplePool::Spawn(spark), a);
}

}  // namespace
