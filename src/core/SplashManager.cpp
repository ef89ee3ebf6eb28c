/*
 * Keeps the splash object in the run's singleton record and passes start-up steps to the
 * StartupPanels hooks. Instance only looks the object up and never creates one, so callers must
 * expect nullptr.
 */
#include "core/SplashManager.h"

#include "core/LoadingManager.h"
#include "core/Singleton.h"
#include "engine/platform/Application.h"

SplashManager* SplashManager::Instance() {
  engine::Engine* e = engine::Engine::TryCurrent();
  const SingletonRecord<SplashManager>* loaded = e ? e->ctx().find<SingletonRecord<SplashManager>>() : nullptr;
  return loaded ? loaded->instance.get() : nullptr;
}

void SplashManager::Awake() {
  SingletonRecord<SplashManager>::Current().instance = engine::Handle<SplashManager>(this);
}

void SplashManager::OnDestroy() {
  engine::Handle<SplashManager>& loaded = SingletonRecord<SplashManager>::Current().instance;
  // Clears the record only if it still names this object, so one recorded later by another Awake
  // survives.
  if (loaded.get() == this) loaded.Reset();
}

void SplashManager::Init() { StartupPanels::Call(StartupPanels::Current().guiInit, "GUIManager.Init()"); }

void SplashManager::Load() {
  engine::Application::Current().cursorVisible = false;
  LoadingManager::Instance()->LoadScene(
      SCENE_INDEX::Gameplay, [] { StartupPanels::Call(StartupPanels::Current().showMainScreen, "MainScreen.Show()"); },
      false, false);
}
