// The splash scene: what exists when the game opens.

#include "content/ConfigManager.h"
#include "core/GameManager.h"
#include "core/SplashManager.h"
#include "engine/scene/Scene.h"
#include "scenes/SceneContent.h"
#include "services/GameServices.h"

namespace scenes {
namespace {

// The splash flow comes before the game manager so that the panel manager is initialised on the first frame
// before start-up runs.
std::vector<SceneContent> MakeSplashContent() {
  return {
      {"ConfigManager", [](engine::Scene&) { engine::Object::Create("ConfigManager")->AddComponent<ConfigManager>(); }},
      {"SplashManager", [](engine::Scene&) { engine::Object::Create("SplashManager")->AddComponent<SplashManager>(); }},
      {"GameManager", [](engine::Scene&) { engine::Object::Create("GameManager")->AddComponent<GameManager>(); }},
      // The outside services start beside the game, which never waits for them.
      {"GameServices", [](engine::Scene&) { engine::Object::Create("GameServices")->AddComponent<GameServices>(); }},
  };
}

}  // namespace

std::vector<SceneContent>& SplashContent() {
  static std::vector<SceneContent> content = MakeSplashContent();
  return content;
}

void BuildSplash(engine::Scene& scene) {
  for (const SceneContent& entry : SplashContent()) entry.build(scene);
}

}  // namespace scenes
