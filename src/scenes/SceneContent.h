#pragma once
// The authored content of the game: the two scenes as ordered lists of named builders, the catalogue of panel
// templates and the gallery's pages, gathered in one GameContent that the program (or a test) owns and fills
// with RegisterContent (app::RegisterGame does it for the program). Each builder makes its objects in the
// scene being loaded; they run in list order, and Awake/OnEnable of everything follow once all ran.

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Gallery.h"
#include "ui/PanelInstance.h"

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

struct GameContent {
  GameContent() = default;
  // Builders and gallery pages hold references into it: it stays where it was made.
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;

  // Every panel template of the game; the panel manager's catalogue.
  PanelInstance panels;
  // The splash scene: the catalogue, the splash flow and the game manager, then the panel manager and the audio.
  std::vector<SceneContent> splash;
  // The gameplay scene: the play field (the menus live on the panel manager, which outlives the splash).
  std::vector<SceneContent> gameplay;
  // The pages of `lanebeat gallery` drawn by the game's modules.
  std::vector<engine::GallerySection> gallery;
};

// Adds every panel template, both scenes' builders and the gallery pages of the game to `content`.
void RegisterContent(GameContent& content);

void BuildSplash(engine::Scene& scene, const GameContent& content);
void BuildGameplay(engine::Scene& scene, const GameContent& content);

// Splash = 0, Gameplay = 1, built from `content`, which must outlive the scene manager.
void RegisterBuildList(engine::SceneManager& manager, const GameContent& content);

}  // namespace scenes
