/*
 * Owns the scenes and drives components through their lives. A component enters the registry, is
 * woken and enabled by ComponentActivated, waits in a queue for Start, and from then on gets the
 * per-frame callbacks that RunFrame sends through the registry. Destruction asked for during a
 * frame is only marked and queued, then carried out at the frame's end. Callbacks may create,
 * disable or destroy things at nearly any point, so queues are swapped out before they are walked,
 * and state is tested again after user code has run.
 */
#include "engine/object/Engine.h"

#include <algorithm>

#include "engine/object/Check.h"
#include "engine/object/Log.h"
#include "engine/object/Prefab.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

}  // namespace

Engine::Engine() {
  LANEBEAT_CHECK(!g_current, "only one Engine may exist at a time: destroy the running one before making the next");
  g_current = this;
  Time::current_ = &time_;
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
  persistent_ = scenes_.back().get();
}

Engine::~Engine() {
  // From here ComponentActivated does nothing, so objects touched by OnDestroy callbacks get no
  // Awake or OnEnable during teardown.
  shuttingDown_ = true;
  routines_.Clear();
  invokes_.Clear();
  tweens_.KillAll();
  // Loaded scenes first, the persistent set last, each with its OnDisable/OnDestroy callbacks.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    Scene& s = **it;
    for (size_t i = 0; i < s.roots_.size(); ++i) DestroySubtreeCallbacks(s.roots_[i].get());
  }
  // Cleared a second time because the OnDisable and OnDestroy callbacks above may have started new
  // routines or tweens.
  routines_.Clear();
  tweens_.KillAll();
  registry_.clear();
  scenes_.clear();
  // After the objects, whose OnDestroy may still have read it; before the engine stops being current, so a
  // value's destructor can still reach the engine.
  ctx_.Clear();
  if (g_current == this) {
    g_current = nullptr;
    Time::current_ = nullptr;
  }
}

Engine& Engine::Current() {
  LANEBEAT_CHECK(g_current, "no Engine exists: make one (the game run, or a test's engine) before using it");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

Scene& Engine::CreateScene(std::string name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
  return *scenes_.back();
}

std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) {
    if (s.get() != persistent_) out.push_back(s.get());
  }
  return out;
}

Scene* Engine::GetSceneByIndex(int buildIndex) const {
  for (const auto& s : scenes_) {
    if (s.get() != persistent_ && s->buildIndex == buildIndex) return s.get();
  }
  return nullptr;
}

void Engine::UnloadScene(Scene* scene) {
  if (!scene || scene == persistent_) return;
  for (size_t i = 0; i < scene->roots_.size(); ++i) DestroySubtreeCallbacks(scene->roots_[i].get());
  // No other scene takes over: after unloading the active scene, activeScene() is null until
  // SetActiveScene is called.
  if (activeScene_ == scene) activeScene_ = nullptr;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& p) { return p.get() == scene; });
  if (it != scenes_.end()) scenes_.erase(it);
}

void Engine::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  Object* root = object;
  while (root->parent()) root = root->parent();
  if (root->scene_ == persistent_) return;
  std::unique_ptr<Object> owned = root->DetachFromOwner();
  if (!owned) return;
  root->scene_ = persistent_;
  persistent_->roots_.push_back(std::move(owned));
}

void Engine::AddSystem(EngineSystem* system) {
  // Systems are called in the order they were added, and adding one twice has no effect. The
  // engine doesn't own them, so a system must be removed before it dies.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::SendApplicationPause(bool paused) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnApplicationPause(paused);
  for (size_t i = 0; i < registry_.size(); ++i) {
    if (Component* c = registry_[i]; c && !c->destroyed_ && c->awakened_) c->OnApplicationPause(paused);
  }
}

void Engine::SendApplicationQuit() {
  for (size_t i = 0; i < registry_.size(); ++i) {
    if (Component* c = registry_[i]; c && !c->destroyed_ && c->awakened_) c->OnApplicationQuit();
  }
}

// ---- lifecycle ----

void Engine::RegisterComponent(Component* component) {
  // The stored index lets DestroyComponentNow find the entry without a search; CompactRegistry
  // must keep it current.
  component->registryIndex_ = registry_.size();
  registry_.push_back(component);
  if (constructDepth_ > 0) constructQueue_.emplace_back(component);
}

void Engine::ComponentActivated(Component* c) {
  if (shuttingDown_ || c->destroyed_) return;
  if (constructDepth_ > 0) {
    // A component can be queued twice, here and on registration. That is harmless: by the second
    // visit awakened_ and enableDelivered_ are set.
    constructQueue_.emplace_back(c);
    return;
  }
  if (!c->awakened_) {
    c->awakened_ = true;
    c->Awake();
    // Awake may have destroyed the component or deactivated its object, and OnEnable must not
    // follow then.
    if (c->destroyed_ || !c->object().activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->enableDelivered_) {
    // Set before the call, so a nested activation can't deliver OnEnable twice and a deactivation
    // inside OnEnable still gets its OnDisable.
    c->enableDelivered_ = true;
    c->OnEnable();
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      startQueue_.emplace_back(c);
    }
  }
}

void Engine::ComponentDeactivated(Component* c) {
  if (c->enableDelivered_) {
    c->enableDelivered_ = false;
    c->OnDisable();
  }
  // Stopped after OnDisable, so work started by that callback is cancelled too.
  routines_.StopAll(c);
  invokes_.CancelAll(c);
}

Engine::ConstructScope::ConstructScope() { ++Engine::Current().constructDepth_; }

Engine::ConstructScope::~ConstructScope() {
  Engine& e = Engine::Current();
  if (--e.constructDepth_ == 0) e.FlushConstruction();
}

void Engine::FlushConstruction() {
  std::vector<Handle<Component>> queue;
  // Awake may open scopes of its own, as Instantiate does, and their flush must not alter the list
  // being walked here.
  queue.swap(constructQueue_);
  for (auto& h : queue) {
    Component* c = h.get();
    if (c && !c->destroyed_ && c->object().activeInHierarchy()) ComponentActivated(c);
  }
  // Every pool spawn comes through here: keep the buffer for the next one unless new work arrived meanwhile.
  if (constructQueue_.empty()) {
    queue.clear();
    constructQueue_.swap(queue);
  }
}

Object* Instantiate(const Prefab& prefab, Object* parent) {
  // Opened before the object is created, so Awake sees everything prefab.build made. If this is
  // the outermost scope, Awake and OnEnable have run by the time the caller gets the root.
  Engine::ConstructScope scope;
  Object* root = Object::Create(prefab.name, parent);
  if (prefab.build) prefab.build(*root);
  return root;
}

void Engine::QueueDestroy(Object* object) {
  // The flag takes effect at once, while the memory stays valid until the queue is emptied at the
  // end of RunFrame.
  object->destroyed_ = true;
  destroyQueue_.emplace_back(object);
}

void Engine::QueueDestroy(Component* component) {
  component->destroyed_ = true;
  destroyComponentQueue_.emplace_back(component);
}

void Engine::DestroySubtreeCallbacks(Object* o) {
  // Runs callbacks only, parent before children, and frees nothing, so the whole tree still exists
  // while each OnDestroy runs. Indexes are used because callbacks may grow these lists.
  for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(o->components_[i].get());
  for (size_t i = 0; i < o->children_.size(); ++i) DestroySubtreeCallbacks(o->children_[i].get());
  o->destroyed_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
  // The registry slot doubles as the mark that teardown has not begun. It is emptied before the
  // callbacks, so a nested call returns early, and it is nulled rather than erased so that loops
  // over the registry keep their place.
  if (registry_.size() > c->registryIndex_ && registry_[c->registryIndex_] == c) {
    registry_[c->registryIndex_] = nullptr;
    registryDirty_ = true;
  } else {
    return;  // already gone through here
  }
  c->destroyed_ = true;
  if (c->enableDelivered_) {
    c->enableDelivered_ = false;
    c->OnDisable();
  }
  // A component whose object was never active had no Awake, and so gets no OnDestroy.
  if (c->awakened_) c->OnDestroy();
  routines_.StopAll(c);
  invokes_.CancelAll(c);
}

void Engine::DestroyNow(Object* o) {
  DestroySubtreeCallbacks(o);
  std::unique_ptr<Object> owned = o->DetachFromOwner();
  owned.reset();
}

void Engine::CompactRegistry() {
  // Closes the gaps while keeping creation order: {A, null, B} becomes {A, B}, and B's index goes
  // from 2 to 1. It moves entries, so it must not run inside a loop over the registry.
  size_t out = 0;
  for (size_t i = 0; i < registry_.size(); ++i) {
    if (Component* c = registry_[i]) {
      c->registryIndex_ = out;
      registry_[out++] = c;
    }
  }
  registry_.resize(out);
  registryDirty_ = false;
}

// ---- frame ----

void Engine::RunStarts() {
  std::vector<Handle<Component>> queue;
  // Components enabled by a Start below go into the fresh queue and get their own Start next
  // frame.
  queue.swap(startQueue_);
  for (auto& h : queue) {
    Component* c = h.get();
    if (!c) continue;
    // Cleared before the test, so a component that is disabled now can be queued again when it is
    // next enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  // Keep the buffer for the next frame unless new starts arrived meanwhile.
  if (startQueue_.empty()) {
    queue.clear();
    startQueue_.swap(queue);
  }
}

void Engine::ForEachComponent(void (*fn)(Component*)) {
  for (size_t i = 0; i < registry_.size(); ++i) {
    Component* c = registry_[i];
    // Components created during the loop are reached as the registry grows, but skipped because
    // they have not started.
    if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy()) fn(c);
  }
}

void Engine::RunFrame(float dt) {
  Time& clock = time_;
  clock.unscaledDeltaTime = dt;
  // With dt 0.02 and timeScale 0.5, game time moves 0.01 and unscaled time 0.02. The clock moves
  // before the systems run, so input handlers already see this frame's time.
  clock.deltaTime = dt * clock.timeScale;
  clock.time += clock.deltaTime;
  clock.unscaledTime += dt;
  ++clock.frameCount;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollEvents();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->DispatchInput();

  fixedAccumulator_ += clock.deltaTime;
  const double fixedStep = clock.fixedDeltaTime;
  // With a step of 0.02, a game delta of 0.05 runs two steps and carries 0.01 over. The small
  // tolerance keeps rounding from delaying a step that is due, and a step of zero would otherwise
  // loop forever.
  while (fixedStep > 0 && fixedAccumulator_ + 1e-6 >= fixedStep) {
    fixedAccumulator_ -= fixedStep;
    clock.fixedTime += fixedStep;
    clock.inFixedTimeStep = true;
    ForEachComponent([](Component* c) { c->FixedUpdate(); });
    routines_.StepFixed();
    clock.inFixedTimeStep = false;
  }

  // Coming after the fixed steps, this means a new component gets its first Update before its
  // first FixedUpdate.
  RunStarts();
  ForEachComponent([](Component* c) { c->Update(); });
  routines_.StepUpdate();
  invokes_.Step();
  ForEachComponent([](Component* c) { c->LateUpdate(); });
  tweens_.Step(clock.deltaTime, clock.unscaledDeltaTime);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  routines_.StepEndOfFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();

  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<Handle<Component>> components;
    components.swap(destroyComponentQueue_);
    for (auto& h : components) {
      if (Component* c = h.get()) {
        // Callbacks run while the owner still holds the component; erasing it from the list
        // afterwards frees it.
        DestroyComponentNow(c);
        Object& owner = c->object();
        auto& list = owner.components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
      }
    }
    std::vector<Handle<Object>> objects;
    objects.swap(destroyQueue_);
    for (auto& h : objects) {
      // An object queued along with its parent may already be gone, hence the handle and the null
      // test.
      if (Object* o = h.get()) DestroyNow(o);
    }
  }
  // Left until the frame's loops and destruction are over, when moving entries can't make a loop
  // skip a component.
  if (registryDirty_) CompactRegistry();
}

}  // namespace engine
