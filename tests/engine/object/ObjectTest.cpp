/*
 * Pins down when objects and components wake, start, update, hide and die, and how they move
 * between scenes. A Probe component writes each callback into a log that the fixture shares with
 * it, and a test alternates between an action or a number of frames and Take(), which returns what
 * was logged since the last call. What SetActive causes appears in the log at once, while Start
 * and the updates need a frame, and Destroy takes effect at the end of one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTestFixture.h"
#include "engine/object/Prefab.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Writes every callback as "tag.Callback" into a shared log (shared: the engine outlives the fixture's members).
struct Probe : Component {
  std::shared_ptr<Log> log;
  std::string tag;
  // Without a log nothing is noted, so a Probe added with plain AddComponent goes through its
  // Awake silently.
  void Note(const char* what) {
    if (log) log->push_back(tag + "." + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class ObjectTest : public EngineTest {
 protected:
  std::shared_ptr<Log> shared = std::make_shared<Log>();
  Log& log = *shared;

  // The scope holds Awake and OnEnable back until this function returns, when log and tag are set.
  // Called inside a prefab's build function, the wait lasts until the outermost tree is finished.
  // On a hidden object they wait further, until it is shown.
  Probe* AddProbe(Object* o, std::string tag) {
    // Construct first so the log is set before Awake runs.
    Engine::ConstructScope scope;
    auto* p = o->AddComponent<Probe>();
    p->log = shared;
    p->tag = std::move(tag);
    return p;
  }
  // Empties the log as it reads it, so each expectation covers just the callbacks since the
  // previous Take.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(ObjectTest, LifecycleRunsInOrder) {
  Object* o = Object::Create("O");
  AddProbe(o, "p");
  EXPECT_EQ(Take(), (Log{"p.Awake", "p.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take(), (Log{"p.Start", "p.Update", "p.LateUpdate"}));
  Frames(1);
  EXPECT_EQ(Take(), (Log{"p.Update", "p.LateUpdate"}));
  o->SetActive(false);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"p.OnDisable"}));
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(Take(), (Log{"p.OnEnable", "p.Update", "p.LateUpdate"}));  // no second Awake or Start
  Destroy(o);
  EXPECT_TRUE(Take().empty());  // deferred to the end of the frame
  Frames(1);
  // The doomed object still gets its full update in this frame; OnDisable and OnDestroy follow
  // after LateUpdate.
  EXPECT_EQ(Take(), (Log{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(ObjectTest, ComponentOnAHiddenObjectWakesWhenFirstShown) {
  Object* o = Object::Create("O");
  o->SetActive(false);
  AddProbe(o, "p");
  Frames(2);
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  EXPECT_EQ(Take(), (Log{"p.Awake", "p.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Take(), (Log{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(ObjectTest, HiddenBeforeItsFirstFrameStartsOnlyWhenShownAgain) {
  Object* o = Object::Create("O");
  AddProbe(o, "p");
  o->SetActive(false);
  // Drops the Awake, OnEnable and OnDisable logged so far, to leave the frame below an empty log.
  Take();
  Frames(1);
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  Frames(1);
  // OnEnable comes from SetActive itself and the rest from the frame. Start was still owed,
  // because no frame had run while the object was visible.
  EXPECT_EQ(Take(), (Log{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

struct Spawner : Component {
  std::shared_ptr<Log> log;
  bool spawned = false;
  void Update() override {
    // Without this guard every frame would add another child, and the second frame's log would
    // hold more than the one probe under test.
    if (spawned) return;
    spawned = true;
    auto* p = object().AddChild("Child")->AddComponent<Probe>();
    p->log = log;
    p->tag = "c";
  }
};

TEST_F(ObjectTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Object* o = Object::Create("O");
  o->AddComponent<Spawner>()->log = shared;
  Frames(1);
  // Its Awake ran before its log was set; a component that has not started gets no LateUpdate.
  EXPECT_TRUE(Take().empty());
  Frames(1);
  EXPECT_EQ(Take(), (Log{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(ObjectTest, DestructionIsDeferredAndHandlesReportIt) {
  Object* parent = Object::Create("Parent");
  Object* child = parent->AddChild("Child");
  Probe* p = AddProbe(child, "c");
  Handle<Object> hParent(parent), hChild(child);
  Handle<Probe> hProbe(p);
  Destroy(parent);
  // The destroyed mark is set at once, but the handles go on resolving until the object is really
  // gone at the end of the frame.
  EXPECT_TRUE(parent->isDestroyed());
  EXPECT_TRUE(hParent);
  EXPECT_TRUE(hChild);
  EXPECT_TRUE(hProbe);
  Frames(1);
  EXPECT_FALSE(hParent);
  EXPECT_FALSE(hChild);
  EXPECT_FALSE(hProbe);
  EXPECT_EQ(hProbe.get(), nullptr);
  // The log also holds the earlier callbacks from waking onwards, so only its last two entries are
  // checked.
  Log l = Take();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], "c.OnDisable");
  EXPECT_EQ(l.back(), "c.OnDestroy");
}

TEST_F(ObjectTest, DestroyingAComponentLeavesItsObject) {
  Object* o = Object::Create("O");
  Probe* p = AddProbe(o, "p");
  Handle<Probe> h(p);
  Destroy(p);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);  // no longer found, though it lives to the end of the frame
  EXPECT_TRUE(h);
  Frames(1);
  EXPECT_FALSE(h);
  EXPECT_TRUE(o->components().empty());
  EXPECT_FALSE(o->isDestroyed());
}

struct Chain : Component {
  Object* next = nullptr;
  // Runs while the end-of-frame destruction is under way, so the engine has to take up requests
  // that arrive during that pass.
  void OnDestroy() override { Destroy(next); }
};

TEST_F(ObjectTest, DestroyFromOnDestroyHappensInTheSameFrame) {
  Object* a = Object::Create("A");
  Object* b = Object::Create("B");
  a->AddComponent<Chain>()->next = b;
  Handle<Object> hb(b);
  Destroy(a);
  Frames(1);
  // A pass that handled only what was queued when it began would leave b alive until the next
  // frame.
  EXPECT_FALSE(hb);
}

TEST_F(ObjectTest, ActivationReachesTheWholeSubtree) {
  Object* root = Object::Create("Root");
  Object* mid = root->AddChild("Mid");
  Object* leaf = mid->AddChild("Leaf");
  AddProbe(leaf, "leaf");
  Take();
  root->SetActive(false);
  // Hiding an ancestor leaves the object's own flag alone; only the combined state changes. That
  // is how a subtree gets its earlier state back when the ancestor is shown again.
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_EQ(Take(), (Log{"leaf.OnDisable"}));
  mid->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(leaf->activeInHierarchy());  // its parent is still hidden
  // Showing the root changes nothing for the leaf, since Mid was hidden in the meantime. OnEnable
  // fires only when the combined state turns, which happens once Mid is shown below.
  EXPECT_TRUE(Take().empty());
  mid->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  EXPECT_EQ(Take(), (Log{"leaf.OnEnable"}));
  Object* late = mid->AddChild("Late");
  root->SetActive(false);
  EXPECT_FALSE(late->activeInHierarchy());
  // Created under a parent that is already hidden by the root, whereas Late was visible first and
  // went dark along with it.
  Object* bornHidden = mid->AddChild("BornHidden");
  EXPECT_FALSE(bornHidden->activeInHierarchy());
}

struct SiblingFinder : Component {
  bool sawSibling = false;
  // Needs an object with a parent. The sibling is added after this component, so waking right away
  // in AddComponent would find nothing.
  void Awake() override { sawSibling = object().parent()->Find("Later") != nullptr; }
};

TEST_F(ObjectTest, InstantiateWakesTheTreeOnlyOnceItIsBuilt) {
  Prefab inner{"Inner", [this](Object& root) { AddProbe(&root, "inner"); }};
  Prefab outer{"Outer", [&](Object& root) {
                 AddProbe(&root, "outer");
                 root.AddChild("First")->AddComponent<SiblingFinder>();
                 root.AddChild("Later");
                 // The nested build ends here while the outer one is still going on. Its end must
                 // not wake the inner probe, which the empty log on the next line confirms.
                 Instantiate(inner, &root);
                 EXPECT_TRUE(log.empty()) << "a component woke while its tree was being built";
               }};
  Object* o = Instantiate(outer);
  // The outer object gets both Awake and OnEnable before the inner one gets either: the pair runs
  // component by component, not as two passes over the tree.
  EXPECT_EQ(Take(), (Log{"outer.Awake", "outer.OnEnable", "inner.Awake", "inner.OnEnable"}));
  EXPECT_TRUE(o->Find("First")->GetComponent<SiblingFinder>()->sawSibling);
  EXPECT_NE(o->Find("Inner"), nullptr);
  EXPECT_EQ(o->scene(), scene);
}

TEST_F(ObjectTest, InstantiateUnderAHiddenParentWakesNothing) {
  Object* hidden = Object::Create("Hidden");
  hidden->SetActive(false);
  Prefab p{"P", [this](Object& root) { AddProbe(&root, "p"); }};
  Object* o = Instantiate(p, hidden);
  EXPECT_EQ(o->parent(), hidden);
  EXPECT_TRUE(log.empty());
  hidden->SetActive(true);
  EXPECT_EQ(Take(), (Log{"p.Awake", "p.OnEnable"}));
}

TEST_F(ObjectTest, FindObjectOfTypeSearchesEveryLoadedSceneAndSkipsTheHiddenAndTheDestroyed) {
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
  Object* hidden = Object::Create("Hidden");
  hidden->SetActive(false);
  // The component never wakes, because its object is hidden, yet a search that includes hidden
  // objects can return it.
  Probe* inHidden = hidden->AddComponent<Probe>();
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Probe>(true), inHidden);

  Scene& other = engine.CreateScene("Other", 1);
  // A new root goes into the active scene, so Elsewhere lands in Other while Hidden stays in the
  // first scene. The search below therefore has to look beyond the scene it would start in.
  engine.SetActiveScene(&other);
  Probe* elsewhere = Object::Create("Elsewhere")->AddComponent<Probe>();
  EXPECT_EQ(FindObjectOfType<Probe>(), elsewhere);

  Destroy(&elsewhere->object());
  EXPECT_EQ(FindObjectOfType<Probe>(), elsewhere);  // there until the end of the frame
  Frames(1);
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);

  Object* kept = Object::Create("Kept");
  Probe* persistent = kept->AddComponent<Probe>();
  DontDestroyOnLoad(kept);
  EXPECT_EQ(FindObjectOfType<Probe>(), persistent);
  // The two are inHidden and persistent; the probe on Elsewhere went with its object.
  EXPECT_EQ(engine.FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST_F(ObjectTest, DontDestroyOnLoadMovesTheRootAndSurvivesAnUnload) {
  Object* root = Object::Create("Root");
  Object* child = root->AddChild("Child");
  AddProbe(child, "kept");
  Object* other = Object::Create("Other");
  AddProbe(other, "gone");
  Take();
  Handle<Object> hRoot(root), hOther(other);
  DontDestroyOnLoad(child);  // takes its whole root along
  EXPECT_EQ(root->scene(), &engine.persistentScene());
  EXPECT_EQ(child->parent(), root);
  engine.UnloadScene(scene);
  // Unloading destroys its objects at once: no frame runs between the call and this check, unlike
  // with Destroy.
  EXPECT_EQ(Take(), (Log{"gone.OnDisable", "gone.OnDestroy"}));
  EXPECT_TRUE(hRoot);
  EXPECT_FALSE(hOther);
  // The persistent scene is not counted among the loaded ones, though it still holds Root and
  // Child.
  EXPECT_EQ(engine.loadedScenes().size(), 0u);
  Frames(1);
  // No frame had run before the move, so Start was still due, and it survives the change of scene.
  EXPECT_EQ(Take(), (Log{"kept.Start", "kept.Update", "kept.LateUpdate"}));
}

}  // namespace
