/*
 * Checks how panels are created from templates, stacked as screens or listed as popups, and taken
 * away again, along with the manager's layers, overlay, animations and scene reload. Showing a
 * panel finds its template by id, builds it once under the layer of its type, and moves it to the
 * top of its stack or list; going back and dismissing work from that same state. Many cases
 * therefore compare the stack and the popup list, bottom first, and count the set-up, register and
 * unregister steps of the panels. The animation cases step frames by hand and read the label or
 * bar.
 */
#include <gtest/gtest.h>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "ui/GameHelper.h"
#include "ui/UIFollowWorld.h"
#include "ui/UILabel.h"
#include "ui/UILoading.h"
#include "util/Utils.h"
#include "UiFixture.h"

using engine::Object;

namespace {

// PopupRate has no entry here, which the cases for an id without a template rely on; adding it
// would break them.
const std::vector<PanelSetup> kPanels = {
    {UI_PANEL::MainScreen}, {UI_PANEL::FreePlayScreen}, {UI_PANEL::StoryModeScreen}, {UI_PANEL::WinScreen},
    {UI_PANEL::PopupSetting}, {UI_PANEL::PopupWarning}, {UI_PANEL::PopupNoInternet},
};

class GUIManagerTest : public UiTest {
 protected:
  GUIManagerTest() {
    MakeGui(kPanels);
    RegisterMainScreen();
  }
};

TEST(GameHelper, GetPanelTypeReadsTheIdName) {
  struct Case {
    const char* key;
    PANEL_TYPE type;
  } cases[] = {
      {"StoryModeScreen", PANEL_TYPE::SCREEN}, {"PopupNoInternet", PANEL_TYPE::POPUP},
      {"NONE", PANEL_TYPE::NONE},              {"WinScreen", PANEL_TYPE::SCREEN},
      {"ScreenPopup", PANEL_TYPE::SCREEN},     {"NotiBanner", PANEL_TYPE::NOTIFICATION},
      {"popupLower", PANEL_TYPE::NONE},        {"", PANEL_TYPE::NONE},
  };
  // "ScreenPopup" contains both words and counts as a screen; "popupLower" shows that case
  // matters.
  for (const auto& c : cases) EXPECT_EQ(GameHelper::GetPanelType(c.key), c.type) << c.key;
  // The ids 1 to 18 must each give a panel type, since a panel whose name gives none would have no
  // layer to go under.
  for (int v = 1; v <= 18; ++v) {
    const UI_PANEL id = UI_PANEL(v);
    EXPECT_NE(GameHelper::GetPanelType(ToString(id)), PANEL_TYPE::NONE) << ToString(id);
  }
}

TEST_F(GUIManagerTest, SetChildActiveGivesTheExceptionTheOpposite) {
  Object* parent = Object::Create("Parent");
  for (int i = 0; i < 3; ++i) parent->AddChild("c" + std::to_string(i));
  GameHelper::SetChildActive(&parent->transform, true, 1);
  EXPECT_TRUE(parent->GetChild(0)->activeSelf());
  EXPECT_FALSE(parent->GetChild(1)->activeSelf());
  EXPECT_TRUE(parent->GetChild(2)->activeSelf());
  GameHelper::SetChildActive(nullptr, true, 0);  // a missing parent does nothing
  GameHelper::SetActive({parent->GetChild(0), nullptr, parent->GetChild(2)}, false);
  EXPECT_FALSE(parent->GetChild(0)->activeSelf());
  EXPECT_FALSE(parent->GetChild(2)->activeSelf());
}

TEST_F(GUIManagerTest, APanelIsCreatedOnceUnderItsLayerNamedAfterItsId) {
  TestPanel* first = TestPanel::Show(*gui, UI_PANEL::PopupSetting);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->object().parent(), &gui->LayerPopup->object());
  EXPECT_EQ(first->object().name, "PopupSetting");
  EXPECT_EQ(first->Gui.get(), gui);
  first->Close();
  // Closing hides the panel but keeps the instance, so the second Show returns the same pointer
  // and the layer still has one child.
  EXPECT_EQ(TestPanel::Show(*gui, UI_PANEL::PopupSetting), first);
  EXPECT_EQ(gui->LayerPopup->object().childCount(), 1u);
  TestPanel* screen = TestPanel::Show(*gui, UI_PANEL::WinScreen);
  EXPECT_EQ(screen->object().parent(), &gui->LayerScreen->object());
}

TEST_F(GUIManagerTest, ThePopupAskedForTwiceIsListedOnceOnTopAndDrawnLast) {
  TestPanel::Show(*gui, UI_PANEL::PopupSetting);
  TestPanel::Show(*gui, UI_PANEL::PopupWarning);
  TestPanel* again = TestPanel::Show(*gui, UI_PANEL::PopupSetting);
  // The list runs from bottom to top. Setting, Warning, then Setting again gives Warning, Setting:
  // the entry is moved, not added twice.
  EXPECT_EQ(PopupIds(), (std::vector{UI_PANEL::PopupWarning, UI_PANEL::PopupSetting}));
  EXPECT_EQ(gui->GetTopPopup(), again);
  EXPECT_EQ(again->object().GetSiblingIndex(), int(gui->LayerPopup->object().childCount()) - 1);
}

TEST_F(GUIManagerTest, MainToFreePlayAndBackToMainKeepsBothOnTheStack) {
  GUIManager::ShowMainScreen();
  TestPanel::Show(*gui, UI_PANEL::FreePlayScreen);
  EXPECT_FALSE(Panel(UI_PANEL::MainScreen)->object().activeSelf());
  GUIManager::ShowMainScreen();
  // The main screen was at the bottom and moves to the top without a second entry; the stack goes
  // from Main, FreePlay to FreePlay, Main.
  EXPECT_EQ(StackIds(), (std::vector{UI_PANEL::FreePlayScreen, UI_PANEL::MainScreen}));
  EXPECT_EQ(gui->GetCurrentScreen(), Panel(UI_PANEL::MainScreen));
  ASSERT_NE(Panel(UI_PANEL::FreePlayScreen), nullptr);
  EXPECT_FALSE(Panel(UI_PANEL::FreePlayScreen)->object().activeSelf());
  EXPECT_TRUE(Panel(UI_PANEL::MainScreen)->object().activeSelf());
}

TEST_F(GUIManagerTest, GoingBackToTheMainScreenRunsItsFullSetUp) {
  GUIManager::ShowMainScreen();
  TestPanel* free = TestPanel::Show(*gui, UI_PANEL::FreePlayScreen);
  free->GoBack();
  EXPECT_EQ(Panel(UI_PANEL::MainScreen)->setups, 2);
  EXPECT_FALSE(free->object().activeSelf());
  // GoBack removes the screen being left, unlike the ShowMainScreen path, which keeps it on the
  // stack.
  EXPECT_EQ(StackIds(), (std::vector{UI_PANEL::MainScreen}));

  // From the only screen on the stack: the main screen again, with its set-up.
  TestPanel* main = Panel(UI_PANEL::MainScreen);
  main->GoBack();
  EXPECT_EQ(main->setups, 3);
  EXPECT_TRUE(main->object().activeSelf());
  EXPECT_EQ(StackIds(), (std::vector{UI_PANEL::MainScreen}));
}

TEST_F(GUIManagerTest, GoingBackToAnyOtherScreenShowsItAsItWasLeft) {
  GUIManager::ShowMainScreen();
  TestPanel* story = TestPanel::Show(*gui, UI_PANEL::StoryModeScreen);
  TestPanel* win = TestPanel::Show(*gui, UI_PANEL::WinScreen);
  // Showing the panel may already have run the register step, so the count is taken here and the
  // return is measured as a difference.
  const int registersBefore = story->registers;
  win->GoBack();
  EXPECT_TRUE(story->object().activeSelf());
  EXPECT_FALSE(win->object().activeSelf());
  EXPECT_EQ(story->setups, 1);                        // its own set-up did not run again
  EXPECT_EQ(story->registers, registersBefore + 1);   // the base appear step did
  EXPECT_EQ(StackIds(), (std::vector{UI_PANEL::MainScreen, UI_PANEL::StoryModeScreen}));
  EXPECT_EQ(Panel(UI_PANEL::MainScreen)->setups, 1);
}

TEST_F(GUIManagerTest, GoingBackWithoutARegisteredMainScreenSaysSo) {
  // Clearing the hook leaves going back from the only screen with nothing to call, which must end
  // in an error line.
  StartupPanels::Current().showMainScreen = nullptr;
  TestPanel* win = TestPanel::Show(*gui, UI_PANEL::WinScreen);
  win->GoBack();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("MainScreen.Show()"), std::string::npos) << errors.back();
}

TEST_F(GUIManagerTest, ShowingTheCurrentScreenAgainClosesAndReshowsItInTheSameCall) {
  TestPanel* win = TestPanel::Show(*gui, UI_PANEL::WinScreen);
  EXPECT_EQ(win->unregisters, 0);
  TestPanel::Show(*gui, UI_PANEL::WinScreen);
  EXPECT_EQ(win->unregisters, 1);  // its disappear step ran
  EXPECT_EQ(win->setups, 2);
  EXPECT_TRUE(win->object().activeSelf());
  EXPECT_EQ(StackIds(), (std::vector{UI_PANEL::WinScreen}));
}

TEST_F(GUIManagerTest, OpeningAScreenLeavesPopupsShown) {
  TestPanel* popup = TestPanel::Show(*gui, UI_PANEL::PopupSetting);
  TestPanel::Show(*gui, UI_PANEL::WinScreen);
  EXPECT_TRUE(popup->object().activeSelf());
  EXPECT_EQ(PopupIds(), (std::vector{UI_PANEL::PopupSetting}));
}

TEST_F(GUIManagerTest, QueuedPopupsRunOnePerCloseInTheOrderQueued) {
  std::vector<UI_PANEL> shown;
  // Builds a request that records its id before showing the popup. The id is captured by value
  // because the parameter is gone when the queue runs the request later.
  auto request = [this, &shown](UI_PANEL id) {
    return [this, &shown, id] {
      shown.push_back(id);
      TestPanel::Show(*gui, id);
    };
  };
  TestPanel* first = TestPanel::Show(*gui, UI_PANEL::PopupSetting);
  gui->AddPopupQueue(request(UI_PANEL::PopupWarning));
  gui->AddPopupQueue(request(UI_PANEL::PopupNoInternet));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(gui->QueuePopup.size(), 2u);

  first->Close(false);  // closed without dismissal: still listed, the queue waits
  EXPECT_TRUE(shown.empty());
  // Once the popup is off the list, one request runs and no more: the Warning it shows holds back
  // the next one, even though two were queued.
  gui->Dismiss(first);
  gui->CheckPopupQueue();
  EXPECT_EQ(shown, std::vector{UI_PANEL::PopupWarning});

  // DismissTopPopup moves the queue on by itself, with no call to CheckPopupQueue.
  gui->DismissTopPopup();
  EXPECT_EQ(shown, (std::vector{UI_PANEL::PopupWarning, UI_PANEL::PopupNoInternet}));
  EXPECT_TRUE(gui->QueuePopup.empty());
  EXPECT_EQ(PopupIds(), std::vector{UI_PANEL::PopupNoInternet});

  // With no popup shown a request runs at once; an empty one is refused, not left to block the queue.
  gui->DismissTopPopup();
  gui->AddPopupQueue(nullptr);
  EXPECT_TRUE(gui->QueuePopup.empty());
  EXPECT_FALSE(errors.empty());
  gui->AddPopupQueue(request(UI_PANEL::PopupSetting));
  EXPECT_EQ(shown.back(), UI_PANEL::PopupSetting);
}

TEST_F(GUIManagerTest, AnIdWithoutATemplateFailsWithOneLineNamingItAndRecordsNothing) {
  const size_t children = gui->LayerPopup->object().childCount();
  EXPECT_EQ(gui->NewPanel(UI_PANEL::PopupRate), nullptr);
  EXPECT_EQ(TestPanel::Show(*gui, UI_PANEL::PopupRate), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("PopupRate"), std::string::npos) << errors[0];
  EXPECT_TRUE(gui->showingPopups.empty());
  EXPECT_EQ(gui->GetPanel(UI_PANEL::PopupRate), nullptr);
  EXPECT_EQ(gui->LayerPopup->object().childCount(), children);

  errors.clear();
  EXPECT_EQ(gui->NewPanel(UI_PANEL::NONE), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NONE"), std::string::npos) << errors[0];
  EXPECT_TRUE(gui->ScreenStack.empty());
}

TEST_F(GUIManagerTest, TheLastTemplateForAnIdWins) {
  // Added behind the fixture's own PopupWarning template, so the id now has two and the later one
  // must be found.
  catalogue.Instances.push_back(MakePanelPrefab({UI_PANEL::PopupWarning}, "LaterWarning"));
  EXPECT_EQ(gui->GetTemplate(UI_PANEL::PopupWarning)->name, "LaterWarning");
  EXPECT_EQ(gui->GetTemplate(UI_PANEL::MainScreen)->name, "TemplateMainScreen");
  EXPECT_EQ(gui->GetTemplate(UI_PANEL::PopupRate), nullptr);
  // Reading the ids built nothing that stays.
  Frames(1);
  EXPECT_EQ(engine.FindObjectsOfType<TestPanel>(true).size(), 0u);
}

TEST_F(GUIManagerTest, DismissByIdAndClearGui) {
  TestPanel* main = TestPanel::Show(*gui, UI_PANEL::MainScreen);
  TestPanel* popup = TestPanel::Show(*gui, UI_PANEL::PopupWarning);
  EXPECT_TRUE(gui->IsContainPopupInMainScreen());
  gui->DismissPanelByID(UI_PANEL::PopupWarning);
  EXPECT_FALSE(popup->object().activeSelf());
  EXPECT_TRUE(gui->showingPopups.empty());
  EXPECT_FALSE(gui->IsContainPopupInMainScreen());
  gui->DismissPanelByID(UI_PANEL::PopupRate);  // never created: nothing
  gui->DismissTopPopup();                      // none shown: nothing

  TestPanel::Show(*gui, UI_PANEL::PopupSetting);
  // ClearGUI hides the panels without the disappear step and leaves both lists untouched, so this
  // count must not move and the ids are still listed.
  const int unregisters = main->unregisters;
  gui->ClearGUI();
  EXPECT_FALSE(main->object().activeSelf());
  EXPECT_FALSE(Panel(UI_PANEL::PopupSetting)->object().activeSelf());
  EXPECT_EQ(main->unregisters, unregisters);  // no disappear step
  EXPECT_EQ(PopupIds(), std::vector{UI_PANEL::PopupSetting});
  EXPECT_EQ(StackIds(), std::vector{UI_PANEL::MainScreen});
}

TEST_F(GUIManagerTest, MakeElementToTopStackKeepsTheOthersInOrder) {
  TestPanel* a = TestPanel::Show(*gui, UI_PANEL::MainScreen);
  TestPanel* b = TestPanel::Show(*gui, UI_PANEL::FreePlayScreen);
  TestPanel* c = TestPanel::Show(*gui, UI_PANEL::StoryModeScreen);
  auto moved = GUIManager::MakeElementToTopStack(a, gui->ScreenStack);
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[0].get(), b);
  EXPECT_EQ(moved[1].get(), c);
  EXPECT_EQ(moved[2].get(), a);
}

TEST_F(GUIManagerTest, LayersLoadingOverlayAndCamera) {
  EXPECT_EQ(gui->GetRootByType(PANEL_TYPE::SCREEN), gui->LayerScreen.get());
  EXPECT_EQ(gui->GetRootByType(PANEL_TYPE::LOADING), gui->LayerLoading.get());
  // PANEL_TYPE::UI has no layer of its own, so the answer is null and a caller has to allow for
  // it.
  EXPECT_EQ(gui->GetRootByType(PANEL_TYPE::UI), nullptr);
  gui->HideGUI();
  EXPECT_FALSE(gui->LayerScreen->enabled());
  EXPECT_FALSE(gui->LayerPopup->enabled());
  // Hiding switches off the screen and popup canvases but leaves the notification canvas enabled.
  EXPECT_TRUE(gui->LayerNotify->enabled());
  gui->ShowGUI();
  EXPECT_TRUE(gui->LayerPopup->enabled());

  Object* overlay = gui->LayerLoading->object().AddChild("LoadingUI");
  // Starts hidden, so that the active state afterwards is the work of StartLoading.
  overlay->SetActive(false);
  gui->LoadingUI = overlay->AddComponent<UILoading>();
  gui->StartLoading();
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_EQ(StartupPanels::LoadingUI(), overlay);
  gui->EndLoading();
  EXPECT_FALSE(overlay->activeSelf());

  gui->ReloadCamera();  // no renderer in logic tests: nothing to bind
  EXPECT_EQ(gui->MainCamera, nullptr);
}

TEST_F(GUIManagerTest, InitFollowsSceneLoads) {
  Object* overlay = gui->LayerLoading->object().AddChild("LoadingUI");
  overlay->SetActive(false);
  gui->LoadingUI = overlay->AddComponent<UILoading>();
  // The handle turns false when its object is destroyed, which shows that Init empties the popup
  // layer of what the scene left in it. The destruction is looked at after a frame.
  engine::Handle<Object> stray(gui->LayerPopup->object().AddChild("LeftInTheScene"));
  StartupPanels::Call(StartupPanels::Current().guiInit, "GUIManager.Init()");
  Frames(1);
  EXPECT_FALSE(stray);
  // Init has subscribed to this event; the overlay shows without a call to StartLoading here.
  EventGlobalManager::Instance()->OnStartLoadScene.Dispatch();
  EXPECT_TRUE(overlay->activeSelf());
}

TEST_F(GUIManagerTest, ProgressAnimLandsExactlyOnTheNewValue) {
  Object* o = Object::Create("Bar");
  auto* bar = o->AddComponent<engine::Image>();
  bar->fillAmount = 0.1f;
  gui->StartRoutine(GUIManager::ProgressAnim(bar, 0.1f, 0.7f));
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.1f);
  Seconds(0.5);
  // Half way between 0.1 and 0.7 is 0.4, and the window of 0.1 either side allows for frame steps.
  // By 1.1 s the run is over and the bar must hold exactly 0.7f, hence EXPECT_EQ in place of a
  // float comparison.
  EXPECT_GT(bar->fillAmount, 0.3f);
  EXPECT_LT(bar->fillAmount, 0.5f);
  Seconds(0.6);
  EXPECT_EQ(bar->fillAmount, 0.7f);
}

}  // namespace

namespace {

class TextAnimTest : public UiTest {
 protected:
  Object* holder = Object::Create("Holder");
  UILabel* label = holder->AddComponent<UILabel>();
  std::vector<std::string> seen;

  void Collect(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1, 0.02f);  // one fixed step a frame
      // Repeated texts are skipped, so seen holds the changes in order, whatever the number of
      // frames each text stayed.
      if (seen.empty() || seen.back() != label->text()) seen.push_back(label->text());
    }
  }
};

TEST_F(TextAnimTest, ASmallChangeIsShownAtOnce) {
  label->StartRoutine(GUIManager::TextAnim(label, 100, 101));
  // Checked with no frame run: a change of 1 does not go through the counting steps.
  EXPECT_EQ(label->text(), Utils::ToFormatString(101));
}

TEST_F(TextAnimTest, ALargeChangeCountsHalfWayForAThirdOfASecondThenJumps) {
  label->StartRoutine(GUIManager::TextAnim(label, 0, 100000));
  EXPECT_EQ(label->text(), "");  // nothing before the first fixed step
  Collect(40);
  ASSERT_GE(seen.size(), 15u);
  // One step is a thirtieth of the change in whole numbers: 100000 / 30 = 3333. The texts are
  // 3333, 6666, 9999 and so on, up to 49995 if 15 steps fit, about half way; the entry after them,
  // left out of the loop, is the jump to 100000.
  for (size_t k = 0; k + 1 < seen.size(); ++k) EXPECT_EQ(seen[k], Utils::ToFormatString(3333 * int64_t(k + 1)));
  EXPECT_EQ(seen.back(), Utils::ToFormatString(100000));
  // 0.3 s of 0.02 s steps: the last count shown is the 14th or 15th, as the float sum of steps reaches 0.3.
  EXPECT_LE(seen.size(), 16u);
}

TEST_F(TextAnimTest, CountsDownToo) {
  label->StartRoutine(GUIManager::TextAnim(label, 100000, 0));
  Collect(40);
  EXPECT_EQ(seen.front(), Utils::ToFormatString(100000 - 3333));
  EXPECT_EQ(seen.back(), "0");
}

}  // namespace

namespace {

TEST_F(GUIManagerTest, HasElementAtMousePosHitTestsTheInterface) {
  EXPECT_FALSE(gui->HasElementAtMousePos());  // no event system yet
  engine::EventSystem events;
  TestPanel* popup = TestPanel::Show(*gui, UI_PANEL::PopupSetting);
  Object* button = popup->Root->object().AddChild("btnClose");
  // A square of 200 around (540, 960) covers x 440 to 640 and y 860 to 1060, so the second pointer
  // position at (20, 20) lies outside it.
  button->AddComponent<engine::RectTransform>()->sizeDelta = {200, 200};
  button->AddComponent<engine::Image>();
  // Without a renderer, screen pixels are canvas pixels with y down: the centre is (540, 960).
  events.PointerMove(engine::kMousePointer, {540, 960});
  EXPECT_TRUE(gui->HasElementAtMousePos());
  events.PointerMove(engine::kMousePointer, {20, 20});
  EXPECT_FALSE(gui->HasElementAtMousePos());
}

}  // namespace

namespace {

TEST_F(GUIManagerTest, APopupAskedForAgainDrawsAboveTheOthersOfItsLayer) {
  // The panels' own canvases take the layer of the canvas they sit under, so it is set before the
  // first popup is made.
  gui->LayerPopup->SetLayer(engine::DrawLayer::Popup);
  TestPanel* a = TestPanel::Show(*gui, UI_PANEL::PopupSetting);
  TestPanel* b = TestPanel::Show(*gui, UI_PANEL::PopupWarning);
  auto order = [](TestPanel* p) { return p->Root->sortingOrder(); };
  EXPECT_EQ(a->Root->layer(), engine::DrawLayer::Popup);
  EXPECT_LT(order(a), order(b));
  TestPanel::Show(*gui, UI_PANEL::PopupSetting);
  EXPECT_GT(order(a), order(b));
  const auto drawn = engine::Canvas::SortedCanvases();
  // Position in the draw order, where a later canvas covers an earlier one; this checks the effect
  // of the sorting orders and not just their values.
  const auto at = [&drawn](TestPanel* p) { return std::find(drawn.begin(), drawn.end(), p->Root.get()) - drawn.begin(); };
  EXPECT_GT(at(a), at(b));
}

}  // namespace

namespace {

TEST_F(GUIManagerTest, ReloadSceneStartsTheLoadClearsAndShowsTheMainScreenWithinTheCall) {
  Object* overlay = gui->LayerLoading->object().AddChild("LoadingUI");
  overlay->SetActive(false);
  gui->LoadingUI = overlay->AddComponent<UILoading>();
  // Init must come before ReloadScene: it makes the subscription through which the start of a load
  // shows the overlay.
  gui->Init();
  GUIManager::ShowMainScreen();
  TestPanel* win = TestPanel::Show(*gui, UI_PANEL::WinScreen);
  TestPanel* popup = TestPanel::Show(*gui, UI_PANEL::PopupSetting);
  gui->ReloadScene();
  EXPECT_TRUE(overlay->activeSelf());  // the load started: its start relay shows the overlay
  EXPECT_FALSE(win->object().activeSelf());
  EXPECT_FALSE(popup->object().activeSelf());
  TestPanel* main = Panel(UI_PANEL::MainScreen);
  EXPECT_TRUE(main->object().activeSelf());
  // One set-up from ShowMainScreen and one from the reload. No frame has run since, so the work
  // was done inside the call.
  EXPECT_EQ(main->setups, 2);
  EXPECT_EQ(gui->GetCurrentScreen(), main);
}

}  // namespace
