/*
 * Fills a GameContent with the panel templates, the builders of both scenes and the gallery pages,
 * then gives the scene manager two entries that replay those builders. RegisterContent writes the
 * lists; BuildSplash and BuildGameplay walk them in order when a scene loads. Some builders and
 * both build-list entries keep pointers into the content, so it has to stay alive and in place
 * while scenes can still load. Register the content before the first load, otherwise the scene is
 * built from empty lists.
 */
#include "scenes/SceneContent.h"

#include "audio/AudioSetup.h"
#include "core/ConfigManager.h"
#include "core/GameConst.h"
#include "core/GameManager.h"
#include "core/SplashManager.h"
#include "engine/canvas/WidgetGallery.h"
#include "engine/object/Check.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "scenes/PanelLayers.h"
#include "scenes/gameplay/PlayField.h"
#include "scenes/panels/PanelGalleries.h"
#include "scenes/panels/PanelTemplates.h"
#include "scenes/ui_demo/UiDemo.h"
#include "screens/ScreenLinks.h"
#include "services/GameServices.h"

namespace scenes {

// Appends without clearing, so it is meant for a fresh GameContent: a second call on the same one
// would list each template twice and make two of each manager in the splash scene.
void RegisterContent(GameContent& content) {
  // The panel catalogue: one template per screen and popup.
  std::vector<engine::Prefab>& panels = content.panels.Instances;
  // The templates are made here, during registration, so the catalogue is complete before a scene
  // builder or gallery page reads it.
  panels.push_back(panels::FreePlayScreenTemplate());
  panels.push_back(panels::LoseScreenTemplate());
  panels.push_back(panels::MainScreenTemplate());
  panels.push_back(panels::PlayScreenTemplate());
  panels.push_back(panels::PopupBuyLifeTemplate());
  panels.push_back(panels::PopupDailyRewardTemplate());
  panels.push_back(panels::PopupLuckyWheelTemplate());
  panels.push_back(panels::PopupLuckyWheelRewardTemplate());
  panels.push_back(panels::PopupNoInternetTemplate());
  panels.push_back(panels::PopupPauseTemplate());
  panels.push_back(panels::PopupQuitTemplate());
  panels.push_back(panels::PopupRateTemplate());
  panels.push_back(panels::PopupSettingTemplate());
  panels.push_back(panels::PopupStartTemplate());
  panels.push_back(panels::PopupWarningTemplate());
  panels.push_back(panels::StoryModeScreenTemplate());
  panels.push_back(panels::WinScreenTemplate());

  // The splash flow comes before the game manager so that the panel manager is initialised on the first frame
  // before start-up runs.
  content.splash.push_back({"ConfigManager", [](engine::Scene&) {
                              engine::Object::Create("ConfigManager")->AddComponent<ConfigManager>();
                            }});
  content.splash.push_back({"SplashManager", [](engine::Scene&) {
                              engine::Object::Create("SplashManager")->AddComponent<SplashManager>();
                            }});
  content.splash.push_back(
      {"GameManager", [](engine::Scene&) { engine::Object::Create("GameManager")->AddComponent<GameManager>(); }});
  // The outside services start beside the game, which never waits for them.
  content.splash.push_back(
      {"GameServices", [](engine::Scene&) { engine::Object::Create("GameServices")->AddComponent<GameServices>(); }});
  // The builder below copies this pointer and uses it when the scene loads, long after this
  // function has returned. It stays valid because GameContent can be neither copied nor moved.
  const PanelInstance* catalogue = &content.panels;
  // The panel manager, and the links through which the run opens the screens (win, lose, menus) by name.
  content.splash.push_back({"GUIManager", [catalogue](engine::Scene&) {
                              // The manager is built before its links, and both happen in one
                              // builder so that loading the splash scene does the two together.
                              BuildPanelManager(catalogue, true);
                              screens::LinkScreens();
                            }});
  content.splash.push_back({"AudioAssistant", [](engine::Scene&) { audio::BuildAudioAssistant(); }});

  content.gameplay.push_back({"PlayField", BuildPlayField});

  content.gallery.push_back(ui_demo::UiDemoGallerySection());
  // These sections take the catalogue itself, so they come after the templates have been added.
  content.gallery.push_back(panels::PlayPanelsGallerySection(content.panels));
  content.gallery.push_back(panels::RewardPanelsGallerySection(content.panels));
  content.gallery.push_back(engine::WidgetGallerySection());
}

// An entry with an empty build function would throw std::bad_function_call here, so each
// registered entry needs a callable.
void BuildSplash(engine::Scene& scene, const GameContent& content) {
  for (const SceneContent& entry : content.splash) entry.build(scene);
}

void BuildGameplay(engine::Scene& scene, const GameContent& content) {
  for (const SceneContent& entry : content.gameplay) entry.build(scene);
}

// The order of the two calls gives the scenes their indices, which have to agree with SCENE_INDEX;
// swapping them fails the check below.
void RegisterBuildList(engine::SceneManager& manager, const GameContent& content) {
  // The lambdas keep this pointer and read the lists at each load, so builders added after
  // registration still run.
  const GameContent* c = &content;
  const int splash = manager.AddToBuildList({"Splash", [c](engine::Scene& s) { BuildSplash(s, *c); }, 1});
  const int gameplay = manager.AddToBuildList({"Gameplay", [c](engine::Scene& s) { BuildGameplay(s, *c); }, 3});
  LANEBEAT_CHECK(splash == int(SCENE_INDEX::Splash) && gameplay == int(SCENE_INDEX::Gameplay),
                 "the build list must be registered first, on an empty scene manager: call RegisterBuildList "
                 "once, right after making the scene manager");
}

}  // namespace scenes
