#include "scenes/SceneContent.h"

#include "core/GameConst.h"
#include "engine/object/Check.h"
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
  LANEBEAT_CHECK(splash == int(SCENE_INDEX::Splash) && gameplay == int(SCENE_INDEX::Gameplay),
                 "the build list must be registered first, on an empty scene manager: call RegisterBuildList "
                 "once, right after making the scene manager");
}

}  // namespace scenes
