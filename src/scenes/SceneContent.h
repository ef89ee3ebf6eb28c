#pragma once
// The authored content of the two scenes, as ordered lists of named builders. Each builder makes its objects
// in the scene being loaded; they run in list order, and Awake/OnEnable of everything follow once all ran.
// Whoever owns a manager or panel adds its builder here (the panel manager, the audio assistant, the
// gameplay field, ...).

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace scenes {

using ContentBuilder = std::function<void(engine::Scene&)>;

struct SceneContent {
  std::string name;
  ContentBuilder build;
};

// The splash scene: the catalogue, the splash flow and the game manager, then what was added.
[[nodiscard]] std::vector<SceneContent>& SplashContent();
// The gameplay scene: the menus and the play field, in the order added.
[[nodiscard]] std::vector<SceneContent>& GameplayContent();

void AddSplashContent(std::string name, ContentBuilder build);
void AddGameplayContent(std::string name, ContentBuilder build);

void BuildSplash(engine::Scene& scene);
void BuildGameplay(engine::Scene& scene);

// Splash = 0, Gameplay = 1.
void RegisterBuildList(engine::SceneManager& manager);

}  // namespace scenes
