/*
 * Carries a scene change from the request to the hidden overlay, and holds the hooks through which
 * the overlay is found. LoadScene stores the action, announces the start and hands over to
 * LoadRoutine, which spreads the load over several frames. The end has a fixed order: unused
 * assets are freed, the finish event goes out, the scene's action runs, and the overlay is hidden.
 */
#include "core/LoadingManager.h"

#include "core/EventGlobalManager.h"
#include "engine/object/Check.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"

StartupPanels& StartupPanels::Current() { return engine::Engine::Current().ctx().ensure<StartupPanels>(); }

void StartupPanels::ReportMissing(const std::string& request) {
  engine::ErrorOncePerRun("start-up: " + request, "start-up: " + request +
                                                     " was requested, but no panel manager is registered; the "
                                                     "request is dropped");
}

bool StartupPanels::Call(const std::function<void()>& hook, const std::string& request) {
  if (!hook) {
    ReportMissing(request);
    return false;
  }
  hook();
  return true;
}

engine::Object* StartupPanels::LoadingUI() {
  const StartupPanels& hooks = Current();
  if (!hooks.loadingUI) {
    ReportMissing("GUIManager.LoadingUI");
    return nullptr;
  }
  return hooks.loadingUI();
}

void LoadingManager::SetSceneAction(SCENE_INDEX scene, Action action) {
  SceneLoadedSpecialAction[scene] = std::move(action);
}

void LoadingManager::LoadScene(SCENE_INDEX type, Action action, bool overrideNullAction, bool additive) {
  // Asked again on each load while the overlay is unset, so a panel manager that installs its hook
  // later is still picked up.
  if (!loading) loading = StartupPanels::LoadingUI();
  if (action || overrideNullAction) SetSceneAction(type, std::move(action));
  EventGlobalManager::Instance()->OnStartLoadScene.Dispatch();
  StartRoutine(LoadRoutine(type, additive));
}

engine::Routine LoadingManager::LoadRoutine(SCENE_INDEX type, bool additive) {
  co_await engine::WaitSeconds(0.25f);
  auto op = engine::SceneManager::Current().LoadSceneAsync(int(type), additive);
  if (!op) co_return;
  op->allowSceneActivation = false;
  engine::Application::Current().backgroundLoadingPriority = engine::ThreadPriority::Low;
  while (!op->isDone()) {
    // At a progress of 0.85 the scene is held back for another frame; from 0.9 it may activate,
    // and the loop goes on until the operation reports that it is done.
    if (op->progress() >= 0.9f) op->allowSceneActivation = true;
    co_await engine::NextFrame{};
  }
  if (collectUnused) {
    collectUnused();
  } else {
    engine::SceneManager::Current().UnloadUnusedAssets();
  }
  EventGlobalManager::Instance()->OnFinishLoadScene.Dispatch();
  // The entry stays in the map, so the next load of this scene runs it again; an entry holding an
  // empty action is skipped, since calling it would throw.
  if (auto it = SceneLoadedSpecialAction.find(type); it != SceneLoadedSpecialAction.end() && it->second) {
    // Copied: the action may register a new one for this scene while it runs.
    Action action = it->second;
    action();
  }
  co_await engine::WaitSeconds(0.05f);
  // The overlay can be null, for instance when no panel hook was set, and then there is nothing to
  // hide.
  if (engine::Object* overlay = loading.get()) overlay->SetActive(false);
}
