/*
 * Keeps the build list and turns its entries into scenes on the engine, at once or through a queue
 * of operations. PollEvents advances only the front operation, one step per call; once its steps
 * are done and activation is allowed, it goes through the same Activate as an immediate load and
 * then runs the completion callbacks.
 */
#include "engine/scene/SceneManager.h"

#include "engine/object/Check.h"
#include "engine/object/Log.h"

namespace engine {
namespace {

SceneManager* g_current = nullptr;

}  // namespace

void AsyncOperation::OnCompleted(std::function<void()> fn) {
  if (!fn) return;
  if (done_) {
    fn();
  } else {
    completed_.push_back(std::move(fn));
  }
}

SceneManager::SceneManager(Engine& engine) : engine_(&engine) {
  engine.AddSystem(this);
  g_current = this;
}

SceneManager::~SceneManager() {
  // The engine is touched only while it is still the current one, as engine_ may otherwise point
  // to one that is gone.
  if (Engine::TryCurrent() == engine_) engine_->RemoveSystem(this);
  // A manager made later may have taken this place, and then it keeps it.
  if (g_current == this) g_current = nullptr;
}

SceneManager& SceneManager::Current() {
  LANEBEAT_CHECK(g_current, "no SceneManager exists: make one on the running engine before loading scenes");
  return *g_current;
}

SceneManager* SceneManager::TryCurrent() { return g_current; }

int SceneManager::AddToBuildList(SceneDefinition definition) {
  // With at least one step, an asynchronous load always reaches 0.9 before it activates, even when
  // activation is held back.
  if (definition.loadSteps < 1) definition.loadSteps = 1;
  buildList_.push_back(std::move(definition));
  return int(buildList_.size()) - 1;
}

const SceneDefinition* SceneManager::GetBuildEntry(int index) const {
  if (index < 0 || index >= int(buildList_.size())) return nullptr;
  return &buildList_[size_t(index)];
}

Scene* SceneManager::Activate(int index, bool additive) {
  const SceneDefinition& def = buildList_[size_t(index)];
  if (!additive) {
    for (Scene* s : engine_->loadedScenes()) engine_->UnloadScene(s);
  }
  Scene& scene = engine_->CreateScene(def.name, index);
  Scene* previousActive = engine_->activeScene();
  engine_->SetActiveScene(&scene);
  {
    // This scope closes before the earlier active scene is put back, so Awake and OnEnable run
    // with the new scene still active.
    Engine::ConstructScope scope;
    if (def.build) def.build(scene);
  }
  // An additive scene becomes active only when nothing else is.
  if (additive && previousActive) engine_->SetActiveScene(previousActive);
  return &scene;
}

Scene* SceneManager::LoadScene(int index, bool additive) {
  if (!GetBuildEntry(index)) {
    log::Error("scenes: no scene " + std::to_string(index) + " in the build list (" +
               std::to_string(buildList_.size()) + " scenes)");
    return nullptr;
  }
  return Activate(index, additive);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index, bool additive) {
  if (!GetBuildEntry(index)) {
    log::Error("scenes: cannot load scene " + std::to_string(index) + ": the build list has " +
               std::to_string(buildList_.size()) + " scenes");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->index_ = index;
  op->additive_ = additive;
  queue_.push_back(op);
  return op;
}

void SceneManager::UnloadScene(int index) {
  for (Scene* s : engine_->loadedScenes()) {
    if (s->buildIndex == index) engine_->UnloadScene(s);
  }
}

void SceneManager::UnloadUnusedAssets() {
  for (auto& hook : unloadHooks_) hook();
}

void SceneManager::PollEvents() {
  if (queue_.empty()) return;
  // Shares ownership, so the operation outlives its removal from the queue even if the caller has
  // dropped it.
  std::shared_ptr<AsyncOperation> op = queue_.front();
  const SceneDefinition& def = buildList_[size_t(op->index_)];
  if (op->stepsDone_ < def.loadSteps) {
    ++op->stepsDone_;
    // Three steps give 0.3, 0.6 and 0.9; the last is assigned outright so that rounding cannot
    // leave it beside 0.9.
    op->progress_ = op->stepsDone_ == def.loadSteps ? 0.9f : 0.9f * float(op->stepsDone_) / float(def.loadSteps);
  }
  // A held operation stays at the front, so the loads queued behind it wait too.
  if (op->stepsDone_ < def.loadSteps || !op->allowSceneActivation) return;
  queue_.erase(queue_.begin());
  op->scene_ = Activate(op->index_, op->additive_);
  op->progress_ = 1;
  op->done_ = true;
  std::vector<std::function<void()>> callbacks;
  // The list is emptied before the callbacks run. As done_ is already set, a callback that calls
  // OnCompleted has its function run directly and does not change the list being walked.
  callbacks.swap(op->completed_);
  for (auto& fn : callbacks) fn();
}

}  // namespace engine
