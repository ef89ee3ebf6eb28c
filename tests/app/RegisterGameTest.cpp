#include "app/RegisterGame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RegisteredGame.h"
#include "core/GameConst.h"
#include "engine/EngineTestFixture.h"

namespace {

// Panel ids nothing in the game opens; they keep their numbers only so later values stay put.
bool OpenedByNothing(UI_PANEL id) { return id == UI_PANEL::PopupNoAds || id == UI_PANEL::PopupAdsWarning; }

class RegisterGameTest : public EngineTest {
 protected:
  RegisteredGame game;
  app::GameRegistry& registry = game.registry;
};

// A panel file whose template is not added in RegisterContent leaves its id without a template: the game only
// notices when that panel is asked for, so every id is checked here.
TEST_F(RegisterGameTest, EveryPanelTheGameOpensHasExactlyOneTemplate) {
  const PanelInstance& catalogue = registry.content.panels;
  std::multiset<UI_PANEL> ids;
  for (size_t i = 0; i < catalogue.Instances.size(); ++i) ids.insert(catalogue.GetID(i));
  // Every value with a name, so a panel id added later is checked too.
  for (int32_t v = int32_t(UI_PANEL::MainScreen); !ToString(UI_PANEL(v)).empty(); ++v) {
    const auto id = UI_PANEL(v);
    if (OpenedByNothing(id)) {
      EXPECT_EQ(ids.count(id), 0u) << ToString(id);
      continue;
    }
    EXPECT_EQ(ids.count(id), 1u) << "templates for " << ToString(id);
    const engine::Prefab* prefab = catalogue.Find(id);
    ASSERT_NE(prefab, nullptr) << ToString(id);
    EXPECT_EQ(prefab->name, ToString(id)) << "paths read Layer/<id name>/...";
  }
  EXPECT_EQ(ids.count(UI_PANEL::NONE), 0u) << "a template that builds no panel";
}

TEST_F(RegisterGameTest, TheProgramsCommandsAndScenesAreRegisteredOnceEach) {
  std::set<std::string> commands;
  for (const app::Command& c : registry.commands) {
    EXPECT_TRUE(commands.insert(c.name).second) << c.name << " twice";
    EXPECT_TRUE(c.run) << c.name;
  }
  EXPECT_EQ(commands, (std::set<std::string>{"analytics", "audio", "content", "gallery", "notifications", "ui-demo"}));

  std::vector<std::string> splash, gameplay, gallery;
  for (const auto& c : registry.content.splash) splash.push_back(c.name);
  for (const auto& c : registry.content.gameplay) gameplay.push_back(c.name);
  for (const auto& s : registry.content.gallery) gallery.push_back(s.name);
  // The splash flow before the game manager, so the panel manager is initialised before start-up runs.
  EXPECT_EQ(splash, (std::vector<std::string>{"ConfigManager", "SplashManager", "GameManager", "GameServices",
                                              "GUIManager", "AudioAssistant"}));
  EXPECT_EQ(gameplay, (std::vector<std::string>{"PlayField"}));
  EXPECT_EQ(gallery, (std::vector<std::string>{"ui_panels", "play_panels", "reward_panels", "widgets"}));
  EXPECT_TRUE(registry.seams.openWindow && registry.seams.setupHeadless);
}

// Nothing is kept outside the registry: a second one starts empty and fills alike, and neither sees the other's
// changes.
TEST_F(RegisterGameTest, EachRegistryHoldsItsOwnLists) {
  app::GameRegistry other;
  EXPECT_TRUE(other.commands.empty() && other.content.panels.Instances.empty() && other.content.splash.empty());
  app::RegisterGame(other);
  other.content.splash.clear();
  EXPECT_EQ(other.commands.size(), registry.commands.size());
  EXPECT_EQ(other.content.panels.Instances.size(), registry.content.panels.Instances.size());
  EXPECT_EQ(registry.content.splash.size(), 6u);
}

}  // namespace
