#pragma once
// The menu screens on their real templates over a panel manager, with a small catalogue built in code, a
// record in memory, a settable clock and network, an audio assistant on the null device (its effect list
// tells which sounds were asked for), and stand-ins for the play screen and the popups the menus open.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/AudioAssistant.h"
#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "engine/audio/AudioTestFixture.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Text.h"
#include "engine/object/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "scenes/art/GameArt.h"
#include "engine/tween/Tween.h"
#include "RegisteredGame.h"
#include "screens/MainScreen.h"
#include "ui/GUIManager.h"
#include "ui/PanelInstance.h"
#include "ui/UIPanel.h"

namespace menus_test {

// Answers to an id and does nothing else: what the menus open, seen from the panel manager.
class StandInPanel : public UIPanel {
 public:
  UI_PANEL id = UI_PANEL::NONE;
  [[nodiscard]] UI_PANEL GetID() const override { return id; }
};

inline engine::Prefab StandIn(UI_PANEL id) {
  return engine::Prefab{"StandIn" + std::string(ToString(id)), [id](engine::Object& root) {
                          auto* panel = root.AddComponent<StandInPanel>();
                          panel->id = id;
                          panel->Root = root.AddChild("Root")->AddComponent<engine::Canvas>();
                        }};
}

// The game's own template for `id`.
inline engine::Prefab RealTemplate(UI_PANEL id) {
  for (const engine::Prefab& p : GamePanelTemplates()) {
    if (p.name == ToString(id)) return p;
  }
  ADD_FAILURE() << "no template named " << ToString(id) << " is registered";
  return StandIn(id);
}

inline SongConfig Song(int id, const std::string& name, int price, int hotIndex) {
  SongConfig s;
  s.ID = KEZ_Song(id);
  s.Name = name;
  s.Price = price;
  s.HotIndex = hotIndex;
  s.Enemy = KEZ_Character(0);
  s.Datas.resize(3);
  return s;
}

inline WeekConfig Week(int id, const std::string& name, std::vector<int> songs) {
  WeekConfig w;
  w.ID = KEZ_Week(id);
  w.Name = name;
  for (int s : songs) w.ListSongs.push_back(KEZ_Song(s));
  return w;
}

// Six songs (0 free; prices 500, 1200, 300, 800, 2000; hot order 3, 1, 5, 0, 2, 4 with songs 1 and 5 equal)
// and four weeks: {0}, {1, 2}, {3, 4, 5}, {2, 4}.
inline content::Catalogue SmallCatalogue() {
  content::Catalogue c;
  CharacterConfig enemy;
  enemy.ID = KEZ_Character(0);
  enemy.Avatar = "icon_life";
  c.Characters.push_back(enemy);
  c.Songs = {Song(0, "Opening Tap", 0, 4),    Song(1, "Brass Alley", 500, 2),  Song(2, "Neon Ferry", 1200, 5),
             Song(3, "Quiet Static", 300, 0), Song(4, "Paper Moons", 800, 6), Song(5, "Lantern Loop", 2000, 2)};
  c.Weeks = {Week(0, "First Night", {0}), Week(1, "Harbour Lights", {1, 2}),
             Week(2, "Three Rooftops", {3, 4, 5}), Week(3, "Late Train", {2, 4})};
  return c;
}

class MenuTest : public AudioTest {
 protected:
  engine::MemoryPreferenceStore store;
  engine::TestTrustedClock clock{*engine::ParseIso8601("2026-12-22T20:00:00")};
  engine::MemoryLocalNotifications notifications;
  engine::TestReachability network;
  engine::platform::ScopedServices services{&store, &clock, &notifications, &network};
  engine::Renderer renderer;
  std::vector<std::string> errors;
  engine::log::Sink previousSink;

  PanelInstance catalogue;
  GUIManager* gui = nullptr;
  GameManager* game = nullptr;
  ConfigManager* config = nullptr;
  AudioAssistant* audio = nullptr;
  EventGlobalManager* events = nullptr;
  int startPlays = 0;
  // The sounds asked for before the game started, as the start relay saw them.
  std::vector<TYPE_SOUND> soundsAtStart;

  explicit MenuTest(content::Catalogue songs = SmallCatalogue()) {
    engine::log::SetEcho(false);
    previousSink = engine::log::SetSink([this](engine::log::Level level, std::string_view line) {
      if (level == engine::log::Level::Error) errors.emplace_back(line);
    });
    engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Game);
    engine::RendererConfig screen;
    screen.headless = true;
    screen.width = 270;
    screen.height = 480;
    if (!renderer.Init(screen)) ADD_FAILURE() << renderer.error();
    art::BuildGameArt(renderer);
    Context::Reset();
    {
      engine::Engine::ConstructScope scope;
      config = engine::Object::Create("ConfigManager")->AddComponent<ConfigManager>();
      config->SetCatalogue(std::move(songs));
    }
    game = engine::Object::Create("GameManager")->AddComponent<GameManager>();
    game->SetEnabled(false);  // the record is made here, without the start-up
    game->Data = std::make_unique<GameData>();
    SizeRecord(int(config->Songs.size()));
    game->Data->ListUnlockSong[0] = true;

    {
      engine::Engine::ConstructScope scope;
      engine::Object* o = engine::Object::Create("AudioAssistant");
      for (int i = 0; i < 5; ++i) o->AddComponent<engine::AudioSource>();
      audio = o->AddComponent<AudioAssistant>();
      audio->audioLibrary = std::make_shared<AudioClipManager>();
      audio->tracks = {{"menu", Constant(0.1f, 30)}};
    }
    // The sources are bound once the assistant is enabled.
    if (audio->bgMusic) audio->bgMusic->SetClip(audio->tracks.front().track);
    else ADD_FAILURE() << "the audio assistant took no sources";
    events = EventGlobalManager::Instance();
    events->OnStartPlay.AddListener(this, [this] {
      ++startPlays;
      soundsAtStart = AudioAssistant::mixBuffer();
    });

    for (UI_PANEL id : {UI_PANEL::MainScreen, UI_PANEL::StoryModeScreen, UI_PANEL::FreePlayScreen,
                        UI_PANEL::PopupWarning, UI_PANEL::PopupQuit}) {
      catalogue.Instances.push_back(RealTemplate(id));
    }
    for (UI_PANEL id : {UI_PANEL::PlayScreen, UI_PANEL::PopupDailyReward, UI_PANEL::PopupLuckyWheel,
                        UI_PANEL::PopupBuyLife, UI_PANEL::PopupSetting}) {
      catalogue.Instances.push_back(StandIn(id));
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
    MainScreen::RegisterShowHook();
  }

  ~MenuTest() override {
    if (events) events->OnStartPlay.RemoveListener(this);
    StartupPanels::Current().showMainScreen = nullptr;
    engine::log::SetSink(previousSink);
    engine::log::SetEcho(true);
  }

  GameData& Data() { return *game->Data; }

  void SizeRecord(int songs) {
    GameData& d = *game->Data;
    d.ListUnlockSong.assign(size_t(songs), false);
    for (std::vector<int32_t>* list : d.ScoreAndGradeLists()) list->assign(size_t(songs), 0);
  }

  // Lets the effect window close, so the next shots start from an empty list.
  void ClearSounds() { Seconds(0.2); }
  [[nodiscard]] static std::vector<TYPE_SOUND> Sounds() { return AudioAssistant::mixBuffer(); }

  [[nodiscard]] UI_PANEL CurrentScreen() const {
    UIPanel* p = gui->GetCurrentScreen();
    return p ? p->GetID() : UI_PANEL::NONE;
  }
  [[nodiscard]] UI_PANEL TopPopup() const {
    UIPanel* p = gui->GetTopPopup();
    return p ? p->GetID() : UI_PANEL::NONE;
  }

  // The object at `path` under the panel's Root; a missing one fails the test.
  static engine::Object* At(const engine::Object& from, const std::string& path) {
    engine::Object* o = from.Find(path);
    if (!o) ADD_FAILURE() << "no object " << path << " under " << from.name;
    return o;
  }
  static std::string TextAt(const engine::Object& from, const std::string& path) {
    engine::Object* o = At(from, path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text>";
  }
  static bool ActiveAt(const engine::Object& from, const std::string& path) {
    engine::Object* o = At(from, path);
    return o && o->activeInHierarchy();
  }
  // A tap as a finger would make it: only on a shown, interactable button.
  static bool Tap(const engine::Object& from, const std::string& path) {
    engine::Object* o = At(from, path);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button || !o->activeInHierarchy() || !button->IsInteractable()) return false;
    button->Click();
    return true;
  }
};

}  // namespace menus_test
