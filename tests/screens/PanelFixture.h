#pragma once
// The play screen and the popups as the game builds them: the real panel templates under a panel manager,
// the game's art in a small headless renderer (so picture names read back), a saved record, a catalogue made
// in code with a skeletal and a picture opponent, and recorders for haptics, the store page, the screens the
// popups open and the global relays.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "engine/EngineTestFixture.h"
#include "engine/canvas/Canvas.h"
#include "engine/object/Log.h"
#include "engine/object/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "gameplay/PlayFieldEvents.h"
#include "RegisteredGame.h"
#include "scenes/art/GameArt.h"
#include "screens/MainScreen.h"
#include "screens/ScreenLinks.h"
#include "screens/StorePage.h"
#include "ui/GUIManager.h"
#include "ui/PanelInstance.h"
#include "ui/UIPanel.h"

namespace panel_test {

// What the screens of other files were asked to show (plain function pointers cannot capture).
struct OpenedScreens {
  std::vector<std::string> calls;
  int lastScore = -1;
  float lastPerfect = -1;
  bool lastHot = false;
};
inline OpenedScreens& Opened() {
  static OpenedScreens opened;
  return opened;
}

// Characters: 0 with a skeleton, 1 drawn by a picture and its frame animation ("Up" lasts 0.4 s).
// Songs: 0 the tutorial (opponent 0), 1 at 120 bpm against 0, 2 at 60 bpm against the picture opponent,
// 3 at 195 bpm against 0 with the shaking stage.
inline content::Catalogue TestCatalogue() {
  content::Catalogue c;
  CharacterConfig skeletal;
  skeletal.ID = KEZ_Character(0);
  skeletal.Avatar = "avatar_dottie";
  skeletal.SkeletonData = "dottie";
  skeletal.Name = "Dottie";
  CharacterConfig picture;
  picture.ID = KEZ_Character(1);
  picture.Avatar = "avatar_juniper";
  picture.AnimData = "frames_juniper";
  picture.Name = "Juniper";
  c.Characters = {skeletal, picture};
  auto song = [](int id, float bpm, int enemy, bool shake) {
    SongConfig s;
    s.ID = KEZ_Song(id);
    s.Name = "Song " + std::to_string(id);
    s.Enemy = KEZ_Character(enemy);
    s.EnemyShakeCamera = shake;
    s.Background = id == 3 ? "bg_stage_4" : "";
    for (int d = 0; d < 3; ++d) {
      SongDiff diff;
      diff.Diff = Difficult(d);
      diff.SongData.song.bpm = bpm;
      s.Datas.push_back(diff);
    }
    return s;
  };
  c.Songs = {song(0, 120, 0, false), song(1, 120, 0, false), song(2, 60, 1, false), song(3, 195, 0, true)};
  WeekConfig week;
  week.ID = KEZ_Week(1);
  week.ListSongs = {KEZ_Song(1), KEZ_Song(2), KEZ_Song(3)};
  c.Weeks = {WeekConfig{}, week};
  return c;
}

class PanelTest : public EngineTest {
 protected:
  engine::Renderer renderer;
  PanelInstance catalogue{GamePanelTemplates()};
  GUIManager* gui = nullptr;
  GameManager* game = nullptr;
  ConfigManager* config = nullptr;
  engine::RecordingHaptics haptics;
  RecordingUrlOpener opener;
  std::vector<std::string> relays;

  PanelTest() {
    Context::Reset();
    engine::Time::Current().Reset();
    engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Game);
    engine::log::SetEcho(false);
    engine::RendererConfig rc;
    rc.headless = true;
    rc.width = 90;
    rc.height = 160;
    if (renderer.Init(rc)) art::BuildGameArt(renderer);
    engine::platform::SetHaptics(&haptics);
    StorePage::SetOpener(&opener);
    Opened() = {};
    ScreenLinks::Current().showWin = [](int score, float perfect) {
      Opened().calls.push_back("WinScreen");
      Opened().lastScore = score;
      Opened().lastPerfect = perfect;
    };
    ScreenLinks::Current().showLose = [] { Opened().calls.push_back("LoseScreen"); };
    ScreenLinks::Current().showStoryMode = [] { Opened().calls.push_back("StoryModeScreen"); };
    ScreenLinks::Current().showFreePlay = [](bool isHot) {
      Opened().calls.push_back("FreePlayScreen");
      Opened().lastHot = isHot;
    };

    game = engine::Object::Create("GameManager")->AddComponent<GameManager>();
    game->SetEnabled(false);
    game->Data = std::make_unique<GameData>();
    {
      engine::Engine::ConstructScope scope;
      config = engine::Object::Create("ConfigManager")->AddComponent<ConfigManager>();
      config->SetCatalogue(TestCatalogue());
    }
    engine::Prefab guiPrefab{"GUIManager", [this](engine::Object& root) {
                               auto* g = root.AddComponent<GUIManager>();
                               g->Root = root.AddComponent<engine::Canvas>();
                               g->LayerScreen = root.AddChild("LayerScreen")->AddComponent<engine::Canvas>();
                               g->LayerPopup = root.AddChild("LayerPopup")->AddComponent<engine::Canvas>();
                               g->LayerNotify = root.AddChild("LayerNotify")->AddComponent<engine::Canvas>();
                               g->LayerLoading = root.AddChild("LayerLoading")->AddComponent<engine::Canvas>();
                               g->PanelTemplates = &catalogue;
                             }};
    gui = engine::Instantiate<GUIManager>(guiPrefab);
    // Start-up's way to the main screen, as the game sets it for every run.
    MainScreen::RegisterShowHook();

    EventGlobalManager* events = EventGlobalManager::Instance();
    events->OnEndPlay.AddListener(this, [this](bool isPause) { relays.push_back(isPause ? "EndPlay(true)" : "EndPlay(false)"); });
    events->OnStartPlay.AddListener(this, [this] { relays.push_back("StartPlay"); });
    events->OnBackToMenu.AddListener(this, [this] { relays.push_back("BackToMenu"); });
    events->OnActiveTarget.AddListener(this, [this](bool on) { relays.push_back(on ? "ActiveTarget(true)" : "ActiveTarget(false)"); });
    events->OnUpdateSoundMusic.AddListener(this, [this](Setting s) {
      relays.push_back(s == Setting::MUSIC ? "UpdateSoundMusic(MUSIC)" : "UpdateSoundMusic(SOUND)");
    });
  }

  ~PanelTest() override {
    engine::platform::SetHaptics(nullptr);
    StorePage::SetOpener(nullptr);
    ScreenLinks::Current().showWin = nullptr;
    ScreenLinks::Current().showLose = nullptr;
    ScreenLinks::Current().showStoryMode = nullptr;
    ScreenLinks::Current().showFreePlay = nullptr;
    GameplayHooks::Current().showCountdown = nullptr;
    engine::Time::Current().timeScale = 1;
    engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Game);
    engine::log::SetEcho(true);
    Context::Reset();
  }

  [[nodiscard]] GameData& Data() const { return *game->Data; }

  template <class T>
  [[nodiscard]] T* Panel(UI_PANEL id) const {
    return dynamic_cast<T*>(gui->GetPanel(id));
  }
  [[nodiscard]] bool Showing(UI_PANEL id) const {
    UIPanel* p = gui->GetPanel(id);
    return p && p->object().activeSelf();
  }
  [[nodiscard]] int Count(const std::string& relay) const {
    return int(std::count(relays.begin(), relays.end(), relay));
  }
};

}  // namespace panel_test
