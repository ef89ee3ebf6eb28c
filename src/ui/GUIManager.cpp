#include "ui/GUIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EventGlobalManager.h"
#include "core/LoadingManager.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/input/Input.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Prefab.h"
#include "engine/object/Time.h"
#include "engine/render/Renderer.h"
#include "ui/GameHelper.h"
#include "ui/PanelInstance.h"
#include "ui/UILabel.h"
#include "ui/UILoading.h"
#include "ui/UIPanel.h"
#include "util/Utils.h"

namespace {

// The manager whose hooks the run's start-up holds.
struct StartupHooksOwner {
  engine::Handle<GUIManager> manager;
};

constexpr float kTextAnimSeconds = 0.3f;

engine::Object* ObjectOf(const engine::Handle<engine::Canvas>& canvas) {
  return canvas ? &canvas->object() : nullptr;
}

template <class List>
bool Contains(const List& list, const UIPanel* panel) {
  return std::any_of(list.begin(), list.end(), [panel](const auto& h) { return h.get() == panel; });
}

template <class List>
void Erase(List& list, const UIPanel* panel) {
  list.erase(std::remove_if(list.begin(), list.end(), [panel](const auto& h) { return h.get() == panel; }),
             list.end());
}

}  // namespace

void GUIManager::Awake() {
  // Whatever the scene left on the layers goes: panels come only from the templates.
  DestroyLayerChildren();
  Singleton<GUIManager>::Awake();
  // Start-up reaches this manager through these hooks; they go with it (OnDestroy).
  engine::Handle<GUIManager> self(this);
  StartupPanels& hooks = StartupPanels::Current();
  hooks.guiInit = [self] {
    if (self) self->Init();
  };
  hooks.loadingUI = [self]() -> engine::Object* {
    return self && self->LoadingUI ? &self->LoadingUI->object() : nullptr;
  };
  engine::Engine::Current().ctx().ensure<StartupHooksOwner>().manager = self;
}

void GUIManager::DestroyLayerChildren() {
  for (engine::Object* layer : {ObjectOf(LayerScreen), ObjectOf(LayerPopup), ObjectOf(LayerNotify)}) {
    if (layer) DestroyChildren(&layer->transform);
  }
}

void GUIManager::Init() {
  DestroyLayerChildren();
  ReloadCamera();
  if (EventGlobalManager* events = EventGlobalManager::Instance()) {
    events->OnStartLoadScene.AddListener(this, &GUIManager::StartLoading);
    events->OnFinishLoadScene.AddListener(this, &GUIManager::ReloadCamera);
    listenedTo_ = engine::Handle<EventGlobalManager>(events);
  }
  ListenToBackKey();
}

void GUIManager::Update() { ListenToBackKey(); }

void GUIManager::ListenToBackKey() {
  engine::Input* input = engine::Input::Current();
  if (input == backKeyInput_) return;
  // Relay listeners are not duplicated, so a rebinding never answers one press twice.
  if (input) input->onPause.AddListener(this, &GUIManager::OnBackKeyPressed);
  backKeyInput_ = input;
}

void GUIManager::OnDestroy() {
  engine::RunContext& ctx = engine::Engine::Current().ctx();
  if (StartupHooksOwner* owner = ctx.find<StartupHooksOwner>(); owner && owner->manager.get() == this) {
    StartupPanels& hooks = StartupPanels::Current();
    hooks.guiInit = nullptr;
    hooks.loadingUI = nullptr;
    owner->manager.Reset();
  }
  // An input system outlives the run's managers only while it is still the current one.
  if (backKeyInput_ && backKeyInput_ == engine::Input::Current()) backKeyInput_->onPause.RemoveAllListenersOf(this);
  backKeyInput_ = nullptr;
  // The relays outlive a manager destroyed with its scene (tests, tools): they must not call into it.
  if (EventGlobalManager* events = listenedTo_.get()) {
    events->OnStartLoadScene.RemoveListener(this, &GUIManager::StartLoading);
    events->OnFinishLoadScene.RemoveListener(this, &GUIManager::ReloadCamera);
  }
}

const engine::Prefab* GUIManager::GetTemplate(UI_PANEL id) const {
  return PanelTemplates ? PanelTemplates->Find(id) : nullptr;
}

UIPanel* GUIManager::NewPanel(UI_PANEL id) {
  const PANEL_TYPE type = GameHelper::GetPanelType(ToString(id));
  UIPanel* panel = GetPanel(id);
  if (!panel) {
    engine::Canvas* layer = GetRootByType(type);
    if (!layer) {
      engine::log::Error("GUIManager.NewPanel: panel id " + std::string(ToString(id)) +
                         " names no screen or popup, so it has no layer; ask for a *Screen or Popup* id.");
      return nullptr;
    }
    const engine::Prefab* prefab = GetTemplate(id);
    if (!prefab) {
      engine::log::Error("GUIManager.NewPanel: no panel template for id " + std::string(ToString(id)) +
                         "; add one to the panel catalogue (PanelTemplates): the game registers its templates in "
                         "scenes::RegisterContent.");
      return nullptr;
    }
    panel = engine::Instantiate<UIPanel>(*prefab, &layer->object());
    if (!panel) {
      engine::log::Error("GUIManager.NewPanel: template '" + prefab->name + "' for id " +
                         std::string(ToString(id)) + " built no UIPanel on its root; fix the template.");
      return nullptr;
    }
    // Paths read Layer/<id name>/... whatever the template is called.
    panel->object().name = std::string(ToString(id));
    initiedPanels[id] = engine::Handle<UIPanel>(panel);
  }

  switch (type) {
    case PANEL_TYPE::NOTIFICATION:
      if (!Contains(showingNotifications, panel)) showingNotifications.emplace_back(panel);
      break;
    case PANEL_TYPE::POPUP:
      Erase(showingPopups, panel);
      showingPopups.emplace_back(panel);
      break;
    default: {
      // Closed before the stack changes: a screen asking for itself is closed and then shown again.
      UIPanel* current = GetCurrentScreen();
      if (current && current->object().activeSelf()) current->Close(false);
      if (Contains(ScreenStack, panel)) {
        ScreenStack = MakeElementToTopStack(panel, ScreenStack);
      } else {
        ScreenStack.emplace_back(panel);
      }
      break;
    }
  }
  panel->object().SetAsLastSibling();
  if (engine::Canvas* layer = GetRootByType(type)) RestackLayer(*layer);
  panel->object().SetActive(true);
  return panel;
}

void GUIManager::RestackLayer(engine::Canvas& layer) {
  // Each panel's Root is a canvas of its own, which draws by layer and sorting order rather than by its
  // place among siblings: give it its layer's draw layer and its sibling index as the order.
  engine::Object& parent = layer.object();
  for (size_t i = 0; i < parent.childCount(); ++i) {
    auto* panel = parent.GetChild(i)->GetComponent<UIPanel>();
    if (!panel || !panel->Root) continue;
    panel->Root->SetLayer(layer.layer());
    panel->Root->SetSortingOrder(layer.sortingOrder() + int(i) + 1);
  }
}

UIPanel* GUIManager::GetPanel(UI_PANEL type) const {
  auto it = initiedPanels.find(type);
  return it == initiedPanels.end() ? nullptr : it->second.get();
}

UIPanel* GUIManager::GetCurrentScreen() const { return ScreenStack.empty() ? nullptr : ScreenStack.back().get(); }

bool GUIManager::IsPopupShowing(UI_PANEL id) const {
  return std::any_of(showingPopups.begin(), showingPopups.end(), [id](const engine::Handle<UIPanel>& p) {
    return p && p->GetID() == id && p->object().activeInHierarchy();
  });
}

UIPanel* GUIManager::GetTopPopup() const { return showingPopups.empty() ? nullptr : showingPopups.back().get(); }

std::vector<engine::Handle<UIPanel>> GUIManager::MakeElementToTopStack(
    UIPanel* objectTop, const std::vector<engine::Handle<UIPanel>>& stack) {
  std::vector<engine::Handle<UIPanel>> result;
  result.reserve(stack.size() + 1);
  for (const auto& h : stack) {
    if (h.get() != objectTop) result.push_back(h);
  }
  result.emplace_back(objectTop);
  return result;
}

void GUIManager::GoBackLastScreen() {
  if (!ScreenStack.empty()) {
    engine::Handle<UIPanel> top = ScreenStack.back();
    ScreenStack.pop_back();
    if (top) top->Close(false);
  }
  UIPanel* previous = GetCurrentScreen();
  if (!previous || previous->GetID() == UI_PANEL::MainScreen) {
    ShowMainScreen();
    return;
  }
  // Shown as it was left: the base appear step only, not the screen's own set-up.
  if (UIPanel* shown = NewPanel(previous->GetID())) shown->OnAppear(0);
}

void GUIManager::ShowMainScreen() { StartupPanels::Call(StartupPanels::Current().showMainScreen, "MainScreen.Show()"); }

void GUIManager::Dismiss(UIPanel* panel) {
  Erase(showingPopups, panel);
  Erase(showingNotifications, panel);
}

void GUIManager::DismissTopPopup() {
  if (UIPanel* top = GetTopPopup()) {
    engine::Handle<UIPanel> keep(top);
    top->Close();
    Dismiss(keep.get());
  }
}

void GUIManager::DismissPanelByID(UI_PANEL id) {
  if (UIPanel* panel = GetPanel(id)) {
    engine::Handle<UIPanel> keep(panel);
    panel->Close();
    Dismiss(keep.get());
  }
}

void GUIManager::CheckPopupQueue() {
  if (!showingPopups.empty()) return;
  if (QueuePopup.empty() || !QueuePopup.front()) return;
  std::function<void()> action = std::move(QueuePopup.front());
  QueuePopup.pop_front();
  action();
}

void GUIManager::AddPopupQueue(std::function<void()> action) {
  if (!action) {
    engine::log::Error("GUIManager.AddPopupQueue: refused an empty popup request; pass an action that shows a popup.");
    return;
  }
  QueuePopup.push_back(std::move(action));
  CheckPopupQueue();
}

bool GUIManager::OnBackKey() {
  if (LoadingUI && LoadingUI->object().activeInHierarchy()) return false;
  if (UIPanel* popup = GetTopPopup(); popup && popup->object().activeInHierarchy()) return popup->OnBackKey();
  if (UIPanel* screen = GetCurrentScreen(); screen && screen->object().activeInHierarchy()) return screen->OnBackKey();
  return false;
}

bool GUIManager::IsContainPopupInMainScreen() const {
  for (const auto& [id, panel] : initiedPanels) {
    if (id != UI_PANEL::MainScreen && panel && panel->object().activeInHierarchy()) return true;
  }
  return false;
}

void GUIManager::ClearGUI() {
  // Copied: a hide can run code that asks for another panel.
  std::vector<engine::Handle<UIPanel>> panels;
  for (const auto& entry : initiedPanels) panels.push_back(entry.second);
  for (auto& panel : panels) {
    if (panel) panel->CloseImmediately();
  }
}

void GUIManager::ReloadScene() {
  if (LoadingManager* loader = LoadingManager::Instance()) loader->LoadScene(SCENE_INDEX::Splash, {}, false, false);
  ClearGUI();
  ShowMainScreen();
}

engine::Canvas* GUIManager::GetRootByType(PANEL_TYPE type) const {
  switch (type) {
    case PANEL_TYPE::SCREEN:
      return LayerScreen.get();
    case PANEL_TYPE::POPUP:
      return LayerPopup.get();
    case PANEL_TYPE::NOTIFICATION:
      return LayerNotify.get();
    case PANEL_TYPE::LOADING:
      return LayerLoading.get();
    default:
      return nullptr;
  }
}

void GUIManager::ShowGUI() {
  if (LayerPopup) LayerPopup->SetEnabled(true);
  if (LayerScreen) LayerScreen->SetEnabled(true);
}

void GUIManager::HideGUI() {
  if (LayerPopup) LayerPopup->SetEnabled(false);
  if (LayerScreen) LayerScreen->SetEnabled(false);
}

void GUIManager::StartLoading() {
  if (LoadingUI) LoadingUI->object().SetActive(true);
}

void GUIManager::EndLoading() {
  if (LoadingUI) LoadingUI->object().SetActive(false);
}

void GUIManager::ReloadCamera() {
  // The canvases draw over the screen through the renderer, whose camera is the scene's main camera; binding
  // means remembering it for the code that maps world points to the interface.
  // A camera that went with an earlier renderer is replaced as well as a missing one.
  engine::Renderer* renderer = engine::Renderer::Current();
  engine::Camera* current = renderer ? &renderer->camera() : nullptr;
  if (!MainCamera || MainCamera != current) MainCamera = current;
}

void GUIManager::DestroyChildren(engine::Transform* transform) {
  if (!transform) return;
  engine::Object& parent = transform->object();
  for (size_t i = parent.childCount(); i-- > 0;) engine::Destroy(parent.GetChild(i));
}

bool GUIManager::HasElementAtMousePos() const {
  // Every raycast target of the canvases is interface, so a hit at the pointer answers it.
  engine::EventSystem* events = engine::EventSystem::Current();
  return events && events->IsPointerOverUI();
}

engine::Routine GUIManager::ProgressAnim(engine::Handle<engine::Image> bar, float oldValue, float newValue) {
  const float dt = engine::Time::Current().fixedDeltaTime;
  float current = oldValue;
  const float step = (newValue - oldValue) * dt;
  float elapsed = 0;
  co_await engine::WaitFixedStep();
  for (;;) {
    elapsed += dt;
    current += step;
    if (bar) bar->fillAmount = current;
    if (elapsed >= 1.0f) {
      if (bar) bar->fillAmount = newValue;
      co_return;
    }
    co_await engine::WaitFixedStep();
  }
}

engine::Routine GUIManager::TextAnim(engine::Handle<UILabel> label, int64_t oldValue, int64_t newValue) {
  const float dt = engine::Time::Current().fixedDeltaTime;
  int64_t current = oldValue;
  // Half the rate that would cover the difference in 0.3 s: the count shows about half, then jumps.
  const float step = dt * (float(newValue - oldValue) / kTextAnimSeconds) * 0.5f;
  if (std::fabs(step) <= 1) {
    if (label) label->SetText(Utils::ToFormatString(newValue));
    co_return;
  }
  float elapsed = 0;
  co_await engine::WaitFixedStep();
  for (;;) {
    elapsed += dt;
    current += int64_t(step);
    if (label) label->SetText(Utils::ToFormatString(current));
    if (elapsed >= kTextAnimSeconds) {
      if (label) label->SetText(Utils::ToFormatString(newValue));
      co_return;
    }
    co_await engine::WaitFixedStep();
  }
}
