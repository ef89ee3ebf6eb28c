#include "core/SplashManager.h"

#include "core/LoadingManager.h"
#include "engine/platform/Application.h"

void SplashManager::Init() { StartupPanels::Call(StartupPanels::guiInit, "GUIManager.Init()"); }

void SplashManager::Load() {
  engine::Application::Current().cursorVisible = false;
  LoadingManager::Instance()->LoadScene(
      SCENE_INDEX::Gameplay, [] { StartupPanels::Call(StartupPanels::showMainScreen, "MainScreen.Show()"); }, false,
      false);
}
