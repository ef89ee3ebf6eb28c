#include "scenes/SceneContent.h"

#include <cassert>

#include "core/GameConst.h"
#include "engine/scene/SceneManager.h"

namespace scenes {

void AddSplashContent(std::string name, ContentBuilder build) {
  SplashContent().push_back({std::move(name), std::move(build)});
}

void AddGameplayContent(std::string name, ContentBuilder build) {
  GameplayContent().push_back({std::move(name), std::move(build)});
}

void RegisterBuildList(engine::SceneManager& manager) {
  const int splash = manager.AddToBuildList({"Splash", BuildSplash, 1});
  const int gameplay = manager.AddToBuildList({"Gameplay", BuildGameplay, 3});
  assert(splash == int(SCENE_INDEX::Splash) && gameplay == int(SCENE_INDEX::Gameplay) &&
         "the build list must be registered first, on an empty scene manager");
  (void)splash;
  (void)gameplay;
}

}  // namespace scenes
