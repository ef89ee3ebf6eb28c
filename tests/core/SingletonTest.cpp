/*
 * Pins down three kinds of shared instance, which differ in who records the instance and how long
 * it lives. Instance() returns the recorded one, else one found in the scenes, else creates one.
 * Singleton records itself in Awake and moves to the persistent scene; SingletonDestroy records
 * itself but stays in its scene; SingletonDontDestroy does not record itself and makes only the
 * ones it creates persistent.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include "core/LogCapture.h"
#include "engine/EngineTestFixture.h"
#include "engine/object/Prefab.h"

using namespace engine;

// Outside the anonymous namespace so that their names read plainly in log lines and object names.
struct Manager : Singleton<Manager> {
  int awakes = 0;

 protected:
  void Awake() override {
    // The base step records the instance and makes it persistent. An override that skips it would
    // leave a placed manager to be found only by lookup.
    Singleton<Manager>::Awake();
    ++awakes;
  }
};

struct SceneManager : SingletonDestroy<SceneManager> {};
struct Service : SingletonDontDestroy<Service> {};

namespace {

// Asks for the manager from its own creation step, before the scene's managers have recorded themselves.
struct EarlyCaller : Component {
  Manager* seen = nullptr;
  Scene* sceneSeen = nullptr;
  void Awake() override {
    seen = Manager::Instance();
    // Read at this moment because the manager's own Awake moves it later anyway; a check after the
    // build could not tell whether the lookup had done so.
    if (seen) sceneSeen = seen->object().scene();
  }
};

// Compared with whole log lines, so a change in spacing or wording of the message breaks the
// count.
const std::string kQuitWarning =
    "[Singleton] Instance 'Manager' already destroyed on application quit. Won't create again - returning null.";
const std::string kTwoError =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
    "might fix it.";

using SingletonTest = EngineTest;

TEST_F(SingletonTest, NoneKnownCreatesOneThatOutlivesTheScene) {
  LogCapture log;
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->object().name, "(singleton) Manager");
  EXPECT_EQ(m->object().scene(), &engine.persistentScene());
  // Creation runs Awake once, and the repeated Instance() calls below return the same object
  // without making another.
  EXPECT_EQ(m->awakes, 1);
  EXPECT_EQ(Manager::Instance(), m);
  engine.UnloadScene(scene);
  EXPECT_EQ(Manager::Instance(), m);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SingletonTest, OnePlacedInTheSceneRecordsItselfAndIsKeptAcrossLoads) {
  Object* holder = Object::Create("GameManager");
  auto* placed = holder->AddComponent<Manager>();
  // Adding a component to a live object runs Awake at once, so the holder has already moved by
  // this line.
  EXPECT_EQ(holder->scene(), &engine.persistentScene());
  engine.UnloadScene(scene);
  EXPECT_EQ(Manager::Instance(), placed);
  EXPECT_EQ(engine.FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(SingletonTest, FoundByLookupIsKeptAcrossLoads) {
  // Built in one go: the manager has not recorded itself when the early caller asks.
  Prefab level{"Level", [](Object& root) {
                 // The caller comes before the manager so that its Awake runs first. The whole
                 // tree is built before anything wakes, which lets the lookup find a manager that
                 // has not recorded itself.
                 root.AddChild("Caller")->AddComponent<EarlyCaller>();
                 root.AddChild("GameManager")->AddComponent<Manager>();
               }};
  Object* root = Instantiate(level);
  auto* caller = root->Find("Caller")->GetComponent<EarlyCaller>();
  ASSERT_NE(caller->seen, nullptr);
  EXPECT_EQ(caller->seen->object().name, "GameManager");
  EXPECT_EQ(caller->sceneSeen, &engine.persistentScene());
}

TEST_F(SingletonTest, TwoInTheSceneLogTheErrorAndTheFirstFoundIsReturned) {
  LogCapture log;
  Prefab level{"Level", [](Object& root) {
                 root.AddChild("Caller")->AddComponent<EarlyCaller>();
                 root.AddChild("ManagerA")->AddComponent<Manager>();
                 root.AddChild("ManagerB")->AddComponent<Manager>();
               }};
  Object* root = Instantiate(level);
  auto* caller = root->Find("Caller")->GetComponent<EarlyCaller>();
  ASSERT_NE(caller->seen, nullptr);
  // ManagerA is the earlier child, so the lookup meets it first.
  EXPECT_EQ(caller->seen->object().name, "ManagerA");
  EXPECT_EQ(log.Count(kTwoError), 1);
  EXPECT_EQ(engine.FindObjectsOfType<Manager>().size(), 2u);  // nothing new was made
}

TEST_F(SingletonTest, WhileQuittingReturnsNoneAndWarnsEvenIfOneExists) {
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  engine.SendApplicationQuit();
  LogCapture log;
  // Quitting is tested before anything else, so even a living instance is withheld and callers
  // must be ready for null during shutdown.
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(log.Count(kQuitWarning), 1);
  EXPECT_EQ(engine.FindObjectsOfType<Manager>().size(), 1u);
}

TEST(SingletonRuns, ANewRunStartsWithoutTheOldQuitOrInstance) {
  // Statics outlive an engine: the next run must not inherit the last one's quit or instance.
  {
    // The scope ends this engine before the next one starts. The test uses no fixture, since that
    // would bring an engine of its own.
    Engine first;
    ASSERT_NE(Manager::Instance(), nullptr);
    first.SendApplicationQuit();
    ASSERT_TRUE(Manager::applicationIsQuitting());
  }
  Engine second;
  EXPECT_FALSE(Manager::applicationIsQuitting());
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  // A count of one shows a newly made manager and not one left over from the first run.
  EXPECT_EQ(m->awakes, 1);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedOnTheNextCall) {
  Manager* first = Manager::Instance();
  Destroy(&first->object());
  // Until this frame runs, the old object is only queued for destruction.
  Frames(1);
  Manager* second = Manager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(engine.FindObjectsOfType<Manager>().size(), 1u);
  EXPECT_EQ(second->object().name, "(singleton) Manager");
}

TEST_F(SingletonTest, LaterPlacedOneReplacesTheEarlier) {
  auto* a = Object::Create("A")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), a);
  auto* b = Object::Create("B")->AddComponent<Manager>();
  // The last one to run Awake wins, without an error, because a recorded instance spares
  // Instance() the search that would find two.
  EXPECT_EQ(Manager::Instance(), b);
}

TEST_F(SingletonTest, DestroyVariantLivesAndDiesWithItsScene) {
  SceneManager* made = SceneManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->object().scene(), scene);
  EXPECT_EQ(SceneManager::Instance(), made);

  // The recorded instance dies with the scene, and the one placed next takes over by recording
  // itself.
  engine.UnloadScene(scene);
  scene = &engine.CreateScene("Next", 1);
  engine.SetActiveScene(scene);
  auto* placed = Object::Create("Placed")->AddComponent<SceneManager>();
  EXPECT_EQ(SceneManager::Instance(), placed);

  auto* other = Object::Create("Other")->AddComponent<SceneManager>();
  EXPECT_EQ(SceneManager::Instance(), other);  // records itself on creation
  // An explicit choice overrides the one that recorded itself last.
  SceneManager::SetInstance(placed);
  EXPECT_EQ(SceneManager::Instance(), placed);
}

TEST_F(SingletonTest, DontDestroyVariantKeepsOnlyWhatItCreated) {
  auto* placed = Object::Create("Placed")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), placed);
  EXPECT_EQ(placed->object().scene(), scene);  // found, not moved

  // The placed service was found but never made persistent, so it is gone now and the next call
  // has to create one.
  engine.UnloadScene(scene);
  Service* made = Service::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->object().name, "Service");
  EXPECT_EQ(made->object().scene(), &engine.persistentScene());

  // It does not record itself: a new one placed later is not the instance until set.
  scene = &engine.CreateScene("Next", 1);
  engine.SetActiveScene(scene);
  auto* later = Object::Create("Later")->AddComponent<Service>();
  // The created service survived the scene change and is still recorded, so no search takes place
  // and the later one goes unnoticed.
  EXPECT_EQ(Service::Instance(), made);
  Service::SetInstance(later);
  EXPECT_EQ(Service::Instance(), later);
}

}  // namespace
