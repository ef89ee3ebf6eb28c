// The splash scene: what exists when the game opens.

#include "content/ConfigManager.h"
#include "core/GameManager.h"
#include "core/SplashManager.h"
#include "engine/scene/Scene.h"
#include "scenes/SceneContent.h"

namespace scenes {
namespace {

// The splash flow comes before the game manager so that the panel manager is initialised on the first frame
// before start-up runs.
std::vector<SceneContent> MakeSplashContent() {
  return {
      {"ConfigManager", [](engine::Scene&) { engine::Object::Create("ConfigManager")->AddComponent<ConfigManager>(); }},
      {"SplashManager", [](engine::Scene&) { engine::Object::Create("SplashManager")->AddComponent<SplashManager>(); }},
      {"GameManager", [](engine::Scene&) { engine::Object::Create("GameManager")->AddComponent<GameManager>(); }},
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
