/*
 * Gives panel tests a manager, a template catalogue and a log capture that start afresh with each
 * test. MakeGui turns PanelSetup values into prefabs, adds them to the catalogue and instantiates
 * a GUIManager that points at it; NewPanel can then build a TestPanel from the template with the
 * matching id. The constructor redirects global state (log sink, clock, tween mode), and the
 * destructor undoes the hooks that point back into the fixture.
 */
#pragma once
// A panel manager on four layer canvases, with a catalogue of small test panels, on a fresh engine.

#include <map>
#include <string>
#include <vector>

#include "core/EventGlobalManager.h"
#include "core/LoadingManager.h"
#include "engine/EngineTestFixture.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/object/Log.h"
#include "engine/tween/Tween.h"
#include "ui/GUIManager.h"
#include "ui/PanelInstance.h"
#include "ui/UIPanel.h"

// A panel whose id, transitions and fade group come from its template; it counts what happens to it.
class TestPanel : public UIPanel {
 public:
  UI_PANEL id = UI_PANEL::NONE;
  int setups = 0;  // the screen's own set-up, run by its Show only
  // Raised by the two overrides below, so a test can tell how often the panel was really opened or
  // closed.
  int registers = 0;
  int unregisters = 0;

  UI_PANEL GetID() const override { return id; }
  void RegisterEvent() override { ++registers; }
  void UnregisterEvent() override { ++unregisters; }

  // The shape of every screen's static Show.
  static TestPanel* Show(GUIManager& gui, UI_PANEL id, float dismissTimer = 0) {
    auto* panel = gui.NewPanel<TestPanel>(id);
    // Without a panel there is nothing to show, and the caller gets null.
    if (!panel) return nullptr;
    panel->OnAppear(dismissTimer);
    ++panel->setups;
    return panel;
  }
};

// Tests fill this by position in braces, so a new field belongs at the end and the order must
// stay. Several tests also rely on the 0.5 s defaults.
struct PanelSetup {
  UI_PANEL id;
  UIPanel::ANIM_IN in = UIPanel::ANIM_IN::NONE;
  UIPanel::ANIM_OUT out = UIPanel::ANIM_OUT::NONE;
  bool fadeGroup = true;
  float inTime = 0.5f, outTime = 0.5f, delayIn = 0;
  bool unscaled = false;
};

inline engine::Prefab MakePanelPrefab(PanelSetup setup, std::string name = "") {
  if (name.empty()) name = "Template" + std::string(ToString(setup.id));
  // The setup is captured by value because the prefab outlives this call and builds its panel
  // later.
  return engine::Prefab{name, [setup](engine::Object& root) {
                          auto* panel = root.AddComponent<TestPanel>();
                          panel->id = setup.id;
                          panel->animIn = setup.in;
                          panel->animOut = setup.out;
                          panel->animInTime = setup.inTime;
                          panel->animOutTime = setup.outTime;
                          panel->delayAnimIn = setup.delayIn;
                          panel->unscaleTime = setup.unscaled;
                          engine::Object* content = root.AddChild("Root");
                          panel->Root = content->AddComponent<engine::Canvas>();
                          // Without a fade group RootGraphic stays unset, which is how tests reach
                          // the error path of the fades.
                          if (setup.fadeGroup) panel->RootGraphic = content->AddComponent<engine::CanvasGroup>();
                        }};
}

class UiTest : public EngineTest {
 protected:
  // The manager keeps a pointer to this member, so it must stay alive as long as the manager uses
  // it.
  PanelInstance catalogue;
  GUIManager* gui = nullptr;
  std::vector<std::string> errors;
  engine::log::Sink previousSink;

  UiTest() {
    engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Game);
    engine::Time::Current().Reset();
    // The sink captures this fixture, so the destructor has to put the previous one back before
    // errors is gone. Lines below Error level are dropped.
    previousSink = engine::log::SetSink([this](engine::log::Level level, std::string_view line) {
      if (level == engine::log::Level::Error) errors.emplace_back(line);
    });
    engine::log::SetEcho(false);
  }
  ~UiTest() override {
    engine::log::SetSink(previousSink);
    engine::log::SetEcho(true);
    // Clears a callback that RegisterMainScreen may have set and that captures this fixture.
    StartupPanels::Current().showMainScreen = nullptr;
    engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Game);
  }

  // Builds the manager over its layers with the given templates.
  void MakeGui(std::vector<PanelSetup> panels) {
    // Appends, so templates from an earlier call in the same test stay listed. This comes before
    // the manager is built.
    for (const auto& s : panels) catalogue.Instances.push_back(MakePanelPrefab(s));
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
  }

  // The main screen registers its Show with start-up, as the real one does.
  void RegisterMainScreen() {
    // Reads gui when it is called, not when it is registered, so MakeGui may come afterwards.
    StartupPanels::Current().showMainScreen = [this] { TestPanel::Show(*gui, UI_PANEL::MainScreen); };
  }

  // Gives null when the panel is absent or is not a TestPanel.
  TestPanel* Panel(UI_PANEL id) { return dynamic_cast<TestPanel*>(gui->GetPanel(id)); }

  // Keeps the order of the stack and writes NONE for an empty handle, so positions still match.
  std::vector<UI_PANEL> StackIds() const {
    std::vector<UI_PANEL> ids;
    for (const auto& h : gui->ScreenStack) ids.push_back(h ? h->GetID() : UI_PANEL::NONE);
    return ids;
  }
  std::vector<UI_PANEL> PopupIds() const {
    std::vector<UI_PANEL> ids;
    for (const auto& h : gui->showingPopups) ids.push_back(h ? h->GetID() : UI_PANEL::NONE);
    return ids;
  }
};
