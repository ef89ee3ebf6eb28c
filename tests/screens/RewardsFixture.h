/*
 * Builds a complete but small game around each test, so that screens can be opened, tapped and
 * checked against the record they save. The constructor lays the parts down in order: global state
 * and log, renderer and art, catalogue, live record, services, panel manager and finally event
 * listeners. Tests then change the live record through `data`, let time pass with the inherited
 * frame helpers, and compare it with `Stored()`, which reads the preference store. The destructor
 * detaches what the constructor attached to global objects. The remaining helpers turn panels,
 * handles and analytics records into plain values that are easy to compare.
 */
#pragma once
// The reward screens on a fresh engine: the real panel templates under a panel manager, a small catalogue
// (week 0 = song 0, week n = songs 3n-2..3n), a saved record in memory, a settable clock and network, memory
// notifications and analytics with the service gate open, and the game art on a small headless renderer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "core/LoadingManager.h"
#include "engine/EngineTestFixture.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/object/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AnalyticsPartners.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "RegisteredGame.h"
#include "scenes/art/GameArt.h"
#include "screens/MainScreen.h"
#include "services/GameServices.h"
#include "ui/GUIManager.h"
#include "ui/PanelInstance.h"
#include "ui/UIPanel.h"

namespace rewards_test {

constexpr int kSongs = 10;  // songs 0-9: week 0 = {0}, week 1 = {1,2,3}, week 2 = {4,5,6}, week 3 = {7,8,9}
constexpr int kWeeks = 4;

// Reward of song `song` at difficulty `diff`: distinct per song and difficulty so a wrong pick shows.
inline int32_t RewardOf(int song, int diff) { return 100 * (song + 1) + 10 * diff; }

// Builds songs first and then the weeks that refer to them by ID. With kSongs = 10 and kWeeks = 4
// the last week ends at song 3 * 3 = 9, so the two constants have to change together.
inline content::Catalogue SmallCatalogue() {
  content::Catalogue c;
  c.Characters.resize(1);
  for (int i = 0; i < kSongs; ++i) {
    SongConfig s;
    s.ID = KEZ_Song(i);
    s.Name = "Song " + std::to_string(i);
    // The three difficulties are stored in enum order, each with its own reward: song 4 gets 500,
    // 510 and 520.
    for (int d = 0; d < 3; ++d) {
      SongDiff diff;
      diff.Diff = Difficult(d);
      diff.Reward = RewardOf(i, d);
      s.Datas.push_back(diff);
    }
    c.Songs.push_back(s);
  }
  for (int w = 0; w < kWeeks; ++w) {
    WeekConfig week;
    week.ID = KEZ_Week(w);
    week.Name = "Week " + std::to_string(w);
    // Week 0 needs its own branch because the general formula would give it songs -2, -1 and 0.
    if (w == 0) week.ListSongs = {KEZ_Song(0)};
    else week.ListSongs = {KEZ_Song(3 * w - 2), KEZ_Song(3 * w - 1), KEZ_Song(3 * w)};
    c.Weeks.push_back(week);
  }
  return c;
}

// The parse result is dereferenced without a check, so the text has to be a valid ISO 8601 time.
inline engine::DateTime At(const char* iso) { return *engine::ParseIso8601(iso); }

// Member order matters here: the stores, clock and network come before the scoped objects that
// take their addresses, so they are built earlier and destroyed later.
class RewardsTest : public EngineTest {
 protected:
  engine::MemoryPreferenceStore store;
  engine::TestTrustedClock clock{At("2026-12-22T20:00:00")};
  engine::MemoryLocalNotifications notifications;
  engine::TestReachability network{true};
  // Points the engine's services at the members above for as long as this object lives.
  engine::platform::ScopedServices services{&store, &clock, &notifications, &network};
  engine::MemoryAnalytics analytics;
  engine::platform::ScopedAnalyticsServices analyticsServices{&analytics, nullptr, nullptr};
  engine::Renderer renderer;
  PanelInstance catalogue{GamePanelTemplates()};
  GUIManager* gui = nullptr;
  // A borrowed pointer into the record owned by GameManager. A test may change the fields, but
  // replacing `game->Data` would leave this pointer dangling.
  GameData* data = nullptr;
  // Counters raised by the event listeners. They run on through a test, so a test that loops over
  // cases has to set them back itself.
  int startPlays = 0, continues = 0, goldUpdates = 0, lifeUpdates = 0;
  std::vector<std::string> errors;
  engine::log::Sink previousSink;

  RewardsTest() {
    // The tween mode, the clock and the context are shared by the whole process, so they are put
    // to known values before anything is built on them.
    engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Game);
    engine::Time::Current().Reset();
    Context::Reset();
    // Error lines are collected for tests to inspect. The sink captures `this`, which is why the
    // old one is kept and put back in the destructor.
    previousSink = engine::log::SetSink([this](engine::log::Level level, std::string_view line) {
      if (level == engine::log::Level::Error) errors.emplace_back(line);
    });
    engine::log::SetEcho(false);

    engine::RendererConfig config;
    config.headless = true;
    config.width = 108;
    config.height = 192;
    // A constructor cannot use the ASSERT macros, because they return a value-less `return` from
    // the function, so a failed start is reported with EXPECT.
    EXPECT_TRUE(renderer.Init(config)) << renderer.error();
    art::BuildGameArt(renderer);

    {
      engine::Engine::ConstructScope scope;
      auto* config = engine::Object::Create("ConfigManager")->AddComponent<ConfigManager>();
      config->SetCatalogue(SmallCatalogue());
    }
    // The record as start-up leaves it, without the start-up itself.
    auto* game = engine::Object::Create("GameManager")->AddComponent<GameManager>();
    game->SetEnabled(false);
    game->Data = std::make_unique<GameData>();
    data = game->Data.get();
    // Song 0 alone starts unlocked. Each score and grade list gets one zero per song, the story
    // lists included, although those are indexed by week and need just the first four entries.
    for (int i = 0; i < kSongs; ++i) {
      data->ListUnlockSong.push_back(i == 0);
      for (std::vector<int32_t>* list : data->ScoreAndGradeLists()) list->push_back(0);
    }
    // Both timers are set a full day before the clock's start, so the free spin and the daily
    // reward are ready from the first frame.
    data->TimeLuckyWheel = engine::AddSeconds(clock.Now(), -86400);
    data->TimeClaimDailyReward = engine::AddSeconds(clock.Now(), -86400);
    data->EnablePN = true;

    // The analytics gate open, without the services' start-up.
    auto* servicesObject = engine::Object::Create("GameServices")->AddComponent<GameServices>();
    servicesObject->SetEnabled(false);
    servicesObject->firebaseInited = true;

    // The prefab's builder wires the layers by hand under one root. `PanelTemplates` borrows the
    // fixture's own catalogue, which therefore has to live as long as the manager uses it.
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

    EventGlobalManager* events = EventGlobalManager::Instance();
    // `this` is the owner key of each listener, and the destructor uses the same key to remove
    // them.
    events->OnStartPlay.AddListener(this, [this] { ++startPlays; });
    events->OnContinue.AddListener(this, [this] { ++continues; });
    events->OnUpdateGold.AddListener(this, [this] { ++goldUpdates; });
    events->OnUpdateLife.AddListener(this, [this] { ++lifeUpdates; });
    Frames(1);
  }

  ~RewardsTest() override {
    // The event manager may already be gone at this point, so it is looked up again and checked
    // before use.
    if (EventGlobalManager* events = EventGlobalManager::Instance()) {
      events->OnStartPlay.RemoveAllListenersOf(this);
      events->OnContinue.RemoveAllListenersOf(this);
      events->OnUpdateGold.RemoveAllListenersOf(this);
      events->OnUpdateLife.RemoveAllListenersOf(this);
    }
    // Without this the logger would keep a sink that writes into a destroyed `errors` list.
    engine::log::SetSink(previousSink);
    engine::log::SetEcho(true);
    engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Game);
    Context::Reset();
  }

  // The saved record as stored, read back.
  [[nodiscard]] GameData Stored() {
    // Reads the JSON text in the store and not `data`, so a change that was made but not saved
    // shows up as a difference. Text that fails to parse fails the test and yields a default
    // record, which lets the remaining checks run.
    std::string error;
    auto parsed = GameData::FromJson(store.GetString("GameData"), error);
    EXPECT_TRUE(parsed.has_value()) << error;
    return parsed ? *parsed : GameData{};
  }

  // Keeps the order in which events were logged. The pointers refer to entries of
  // `analytics.records`, so read them before logging more.
  [[nodiscard]] std::vector<const engine::AnalyticsRecord*> Events(const std::string& name) const {
    std::vector<const engine::AnalyticsRecord*> out;
    for (const auto& r : analytics.records) {
      if (r.kind == engine::AnalyticsRecord::Kind::Event && r.name == name) out.push_back(&r);
    }
    return out;
  }

  // A missing parameter gives a visible marker, so a comparison fails with a readable message and
  // cannot be mistaken for an empty value.
  [[nodiscard]] static std::string Param(const engine::AnalyticsRecord& r, const std::string& name) {
    for (const auto& p : r.parameters) {
      if (p.name == name) return p.value;
    }
    return "<none>";
  }

  // Checks activity through the whole hierarchy: a panel that exists but sits under an inactive
  // parent counts as not showing, and so does one that is not there.
  [[nodiscard]] bool Showing(UI_PANEL id) const {
    UIPanel* p = gui->GetPanel(id);
    return p && p->object().activeInHierarchy();
  }
  [[nodiscard]] UIPanel* CurrentScreen() const { return gui->GetCurrentScreen(); }
  [[nodiscard]] UIPanel* TopPopup() const { return gui->GetTopPopup(); }

  [[nodiscard]] static bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }
  [[nodiscard]] static bool Shown(const engine::Handle<engine::Object>& h) { return Shown(h.get()); }
  template <class T>
  [[nodiscard]] static bool Shown(const engine::Handle<T>& h) {
    // An empty handle counts as not shown, so this cannot tell a missing object from a hidden one.
    return h && h->object().activeInHierarchy();
  }
  [[nodiscard]] static std::string TextOf(const engine::Handle<engine::Text>& t) { return t ? t->text : "<none>"; }
  // A missing image and an image without a sprite give the same marker.
  [[nodiscard]] static std::string SpriteOf(const engine::Handle<engine::Image>& i) {
    return i && i->sprite ? i->sprite->name : "<none>";
  }
};

}  // namespace rewards_test
